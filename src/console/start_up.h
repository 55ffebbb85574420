// What the program records about its surroundings before it does any work,
// and the exit procedure that leaves the screen as it was found.
#pragma once

namespace tamrik {

// Notes what the screen looked like, decides on colour or monochrome, finds
// where the program lives and registers ExitHandler. Safe to call again:
// later calls do nothing.
void InitEnvironment();
// Runs at every end of the program: cursor on, start-up attribute, rest of the
// cursor's line cleared, DEBUG.TXT closed.
void ExitHandler();

}  // namespace tamrik
