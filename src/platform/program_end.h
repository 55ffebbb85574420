// How the program ends. Every end (Halt, a run-time error, Ctrl-Break) runs
// the exit procedures first: the installed one runs; if it installs another
// (typically the one it replaced), that one runs next, until none is left.
// A text file still open after them is abandoned (text_file.h), so its name
// keeps the previous file. Then a run-time error writes "Runtime error NNN at SSSS:OOOO." and a
// line end to standard output, and the exit code goes to the caller.
#pragma once

#include <cstdint>

namespace tamrik::platform {

// The exit codes the program gives of its own accord: success, and the one
// code for help, every error it words itself and Ctrl-Break. Any other code
// is the number of a run-time error.
inline constexpr std::uint8_t kExitSuccess = 0;
inline constexpr std::uint8_t kExitError = 255;

using ExitProcedure = void (*)();

// The exit procedure that runs first at the end of the program; null for none.
// An exit procedure that wants the one it replaced to run reinstalls it here.
extern ExitProcedure ExitProc;

[[noreturn]] void Halt(std::uint8_t exit_code);
// Ends the program with run-time error `code`, which is also the exit code.
[[noreturn]] void RunTimeError(std::uint8_t code);

}  // namespace tamrik::platform
