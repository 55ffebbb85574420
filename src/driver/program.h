// The program's entry and spine: start-up, the help decision, the switches,
// the transformation and the batch file, in one straight pass.
#pragma once

#include "text/short_text.h"

namespace tamrik {

// The command-line parameters joined by single spaces; only the first 80
// characters are seen by the switches.
extern ShortText<80> CommandTail;

// Never returns: every path ends the program.
[[noreturn]] void RunProgram();
// Fills CommandTail from the command line; a character that the platform
// could not give in code page 437 ends the run.
void ReadCommandTail();
// Ends the run when the switches could not see every parameter as given:
// the joined parameters are longer than CommandTail holds, or the system
// kept a blank or a quote inside one.
void RefuseUnseenParameters();
// Fills every field of Settings from CommandTail; a bad value ends the run.
void ReadSettings();

}  // namespace tamrik
