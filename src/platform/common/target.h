// What each target (host, DOS) supplies to the code in platform/common/, which
// is shared by all targets: raw file handles, standard output, the raw
// command tail and environment, and the final exit.
#pragma once

#include <cstdint>

#include "text/short_text.h"

namespace tamrik::platform::target {

// Raw files, for text files that appear whole or not at all. Each returns 0
// or a DOS error code.
//
// Whether a new file may take the place of `dos_name`, before anything is
// made: 5 (access denied) when a read-only file or a directory stands there,
// 3 (path not found) when its directory is missing (a target may leave that
// to RawCreateBeside, which then gives 3), else 0.
std::uint16_t RawCheckReplace(TextView dos_name);
// Creates a new, empty temporary file in the directory of `dos_name`, open for
// writing. `temporary` receives its name in the target's own spelling, which
// only RawReplace and RawDelete are given back.
std::uint16_t RawCreateBeside(TextView dos_name, Text& temporary, int& handle);
// Writes all `count` bytes or returns an error; a short write is 101 (disk full).
std::uint16_t RawWrite(int handle, const char* bytes, unsigned count);
std::uint16_t RawClose(int handle);
// Puts the closed temporary file in the place of `dos_name`, replacing what
// stood there (a symbolic link itself, not the file it points to).
std::uint16_t RawReplace(TextView temporary, TextView dos_name);
// Removes a temporary file; nothing is reported.
void RawDelete(TextView temporary);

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
// Which characters the command line may hold, as the detail of the message
// that refuses one.
Text UsableCharacters();
// Whether "--help" and "--version" alone on the command line ask for the
// help and the version, as programs of this system are expected to answer.
bool LongOptions();

// Environment entry number `index` ("NAME=value"); false past the last one.
bool EnvironmentEntry(unsigned index, Text& entry);

// The code address that a run-time error reports for its caller.
Text CodeAddress(const void* return_address);

// Ends the process with the exit code; the exit procedures have run already.
[[noreturn]] void Terminate(std::uint8_t exit_code);

}  // namespace tamrik::platform::target
