// What the program was started with: the command tail as one text, as DOS
// hands it over, and the program file's own path. Splitting the tail into
// words is the driver's business (JoinParams), so there is one rule for it.
#pragma once

#include "text/short_text.h"

namespace tamrik::platform {

// The command tail as the program was given it, before any splitting.
TextView RawCommandTail();

// A character that the system's command line held but code page 437 lacks,
// named for a message ("U+20AC"); empty when there was none. The command tail
// cannot stand for what was typed then.
Text RefusedCharacter();

// The program file's own path; empty on a system that does not say.
Text ProgramPath();

}  // namespace tamrik::platform
