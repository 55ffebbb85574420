// What each target (host, DOS) supplies to the code in platform/common/, which
// is shared by all targets: raw file handles, standard output, the raw
// command tail and environment, and the final exit.
#pragma once

#include <cstdint>

#include "text/short_text.h"

namespace tamrik::platform::target {

// Raw DOS-style file handles. Each returns 0 or a DOS error code.
std::uint16_t RawCreate(TextView dos_name, int& handle);
// Writes all `count` bytes or returns an error; a short write is 101 (disk full).
std::uint16_t RawWrite(int handle, const char* bytes, unsigned count);
std::uint16_t RawClose(int handle);

// Standard output, for the run-time error line.
void WriteStandardOutput(TextView text);

// The command tail (the characters after the program name, as DOS keeps them
// at offset 80h of the PSP) and the program file's full path.
TextView CommandTail();
Text ProgramPath();
// The first character of the command line that could not be given in code
// page 437, named ("U+20AC"); empty on a system whose command line already is
// code page 437 text.
Text RefusedCharacter();

// Environment entry number `index` ("NAME=value"); false past the last one.
bool EnvironmentEntry(unsigned index, Text& entry);

// The code address that a run-time error reports for its caller.
Text CodeAddress(const void* return_address);

// Ends the process with the exit code; the exit procedures have run already.
[[noreturn]] void Terminate(std::uint8_t exit_code);

}  // namespace tamrik::platform::target
