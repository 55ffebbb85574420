// What each target (host, DOS, Windows) supplies to the code in
// platform/common/, which is shared by all targets: raw file handles,
// standard output, the environment, and the final exit.
#pragma once

#include <cstdint>

#include "text/short_text.h"

namespace tamrik::platform::target {

// Raw files, for text files that appear whole or not at all. Each returns 0
// or a DOS error code.
//
// The name that the calls below take for `dos_name`, worked out once per
// file: the host's resolved path, or the name itself where the system reads
// DOS names. 3 (path not found) for a name that cannot be a path here.
std::uint16_t RawPlace(TextView dos_name, Text& place);
// Whether a new file may take `place`, before anything is made: 5 (access
// denied) when a read-only file or a directory stands there, 3 (path not
// found) when its directory is missing (a target may leave that to
// RawCreateBeside, which then gives 3), else 0.
std::uint16_t RawCheckReplace(TextView place);
// Creates a new, empty temporary file in the directory of `place`, open for
// writing. `temporary` receives its name in the target's own spelling, which
// only RawReplace and RawDelete are given back.
std::uint16_t RawCreateBeside(TextView place, Text& temporary, int& handle);
// Writes all `count` bytes or returns an error; a short write is 101 (disk full).
std::uint16_t RawWrite(int handle, const char* bytes, unsigned count);
std::uint16_t RawClose(int handle);
// Puts the closed temporary file in `place`, replacing what stood there (a
// symbolic link itself, not the file it points to).
std::uint16_t RawReplace(TextView temporary, TextView place);
// Removes a temporary file; nothing is reported.
void RawDelete(TextView temporary);

// Standard output, for the run-time error line.
void WriteStandardOutput(TextView text);

// The command line is no hook: each target implements command_line.h itself.

// The value of the first environment entry that begins with `prefix`, a
// name in upper case and "=", with the entries' names read as this system
// keeps them; false when no entry does. One walk over the entries, which
// are compared where they lie: a run reads its environment only for the
// few names it asks for.
bool EnvironmentValue(TextView prefix, Text& value);

// Writes the code address that a run-time error reports for its caller into
// `address`, as the nine characters SSSS:OOOO.
inline constexpr unsigned kCodeAddressLength = 9;
void CodeAddress(const void* return_address, char* address);

// Ends the process with the exit code; the exit procedures have run already.
[[noreturn]] void Terminate(std::uint8_t exit_code);

}  // namespace tamrik::platform::target
