// File names as this target spells them. DOS names are upper case and the
// program file is called at least "X.EXE". The host and Windows keep the
// case that the user or the system gave, so that a name that exists exactly
// as given wins over one that only looks alike; their program file may be
// called by a single letter.
#pragma once

namespace tamrik::platform {

// Whether names are upper-cased where they are read (a /b value, the
// program's directory).
bool UpperCaseFileNames();

// The length of the shortest name that the program file can have.
unsigned ShortestProgramName();

}  // namespace tamrik::platform
