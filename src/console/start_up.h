// What the program records about its surroundings before it does any work,
// and the exit procedure that leaves the screen as it was found.
#pragma once

namespace tamrik {

// Records the start-up mode and attribute, settles the colour handling, finds
// ProgramDir and installs ExitHandler. Only the first call does anything.
void InitEnvironment();
// Runs at every end of the program: cursor on, start-up attribute, rest of the
// cursor's line cleared, DEBUG.TXT closed.
void ExitHandler();

}  // namespace tamrik
