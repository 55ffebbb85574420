// Ctrl-C and Ctrl-Break on the Windows console (waits.cc).
#pragma once

namespace tamrik::windows {

// Ctrl-C and Ctrl-Break are taken by the program instead of ending it: a key
// wait or a pause ends at once, and the next console output or file
// creation ends the run with exit code 255 through the exit procedures, as
// Ctrl-Break does on DOS.
void InstallBreakHandler();

}  // namespace tamrik::windows
