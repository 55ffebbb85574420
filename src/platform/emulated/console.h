// What the emulated console (console.cc) offers the targets beyond console.h.
#pragma once

#include "text/short_text.h"

namespace tamrik::emulated {

// Console start-up on the attached PC: a mode other than 0-3 and 7 is
// switched to 3 (which clears the screen, as a mode set does), then the rows,
// the start-up mode and the attribute under the cursor are taken.
void StartConsole();
// Writes text at the cursor the way console output does, but without the
// Ctrl-Break check; for standard output shown on the console.
void ConsoleTeletype(TextView text);
// Brings the presenter, if any, up to date with the screen.
void ShowScreen();

}  // namespace tamrik::emulated
