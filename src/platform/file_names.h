// File names as this target spells them. DOS names are upper case and the
// program file is called at least "X.EXE". The host keeps the case that the
// user or the system gave, so that a name that exists exactly as given wins
// over one that only looks alike; its program file may be called by a
// single letter.
#pragma once

#include "text/short_text.h"

namespace tamrik::platform {

// The name in the case that this target's file names take.
Text FileNameCase(TextView name);

// The length of the shortest name that the program file can have.
unsigned ShortestProgramName();

}  // namespace tamrik::platform
