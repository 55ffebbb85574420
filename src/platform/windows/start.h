// Start-up of the Windows program: the emulated PC and the console that may
// show it, Ctrl-Break, and the process's command line, path and environment
// in the console's code page.
#pragma once

namespace tamrik::windows {

// Everything the platform needs before the program's entry runs. The PC is a
// VGA without a mouse driver in mode 3 with 80 columns and 25 rows, or mode
// 2 (80 columns, black and white) when NO_COLOR is set non-empty; its screen
// starts blank in the console's colours with the cursor at the top left. It
// is shown on the console only once the program shows something.
void StartWindows();

}  // namespace tamrik::windows
