// What the Windows files (files.cc) offer the rest of the target besides the
// raw files of target.h.
#pragma once

#include <cstdint>

namespace tamrik::windows {

// Maps a Win32 error onto the DOS error code that a DOS program would see
// for the same failure: 2 to 6 are the same numbers; a full disk gives 101;
// a name that cannot be a path gives 3 (path not found); everything else
// is 5 (access denied).
std::uint16_t DosErrorCode(unsigned long error);

}  // namespace tamrik::windows
