// What the Windows target's files share: the code page the program works
// in, the console it may show its screen on and the presenter that shows it,
// and the event that Ctrl-Break sets. Start-up (start.cc) fills it in.
#pragma once

#include "platform/windows/win32.h"

namespace tamrik::windows {

class WindowsPresenter;

struct State {
  // The console's code page (ConsoleCodePage): parameters, the program's
  // path, the environment, file names and SETVAR.BAT are in it.
  unsigned code_page = 437;
  // The console's screen buffer (CONOUT$), or INVALID_HANDLE_VALUE without a
  // console; it is only written once the program shows something.
  HANDLE console_output = INVALID_HANDLE_VALUE;
  // The console's keyboard (CONIN$), opened for the first key wait.
  HANDLE console_input = INVALID_HANDLE_VALUE;
  // Whether the screen is shown on the console (rather than as plain text
  // on standard error), so that a key wait has a keyboard to wait on.
  bool console_shown = false;
  // Set by Ctrl-C and Ctrl-Break, so that a pause or a key wait ends early.
  HANDLE stop_event = nullptr;
  // Shows the screen once there is something to show; null before start-up.
  WindowsPresenter* presenter = nullptr;
};

State& Windows();

}  // namespace tamrik::windows
