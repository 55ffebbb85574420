// The directory that holds the program file: where SETVAR.BAT goes unless /b
// says otherwise, and where DEBUG.TXT goes.
#pragma once

#include "text/short_text.h"

namespace tamrik {

// Ending in "\" or ":", in the case of the target's file names (upper case on
// DOS); empty when NullDir is set, when no directory is known, or when the
// directory does not fit (then the files go to the current directory, never
// to a wrong one).
extern ShortText<40> ProgramDir;

// Settles ProgramDir from the environment and the program's own path.
void FindProgramDir();

}  // namespace tamrik
