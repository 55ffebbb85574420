// The Windows side of the console: Ctrl-C and Ctrl-Break through the
// console's control handler, the key wait on the console's keyboard, the
// tone through Beep and pauses that Ctrl-Break cuts short.
#include <atomic>

#include "platform/console.h"
#include "platform/emulated/console.h"
#include "platform/emulated/runtime.h"
#include "platform/emulated/stop_request.h"
#include "platform/program_end.h"
#include "platform/windows/state.h"
#include "platform/windows/waits.h"
#include "platform/windows/win32.h"

namespace tamrik::windows {

namespace {

// Set by the control handler, which Windows runs on a thread of its own,
// until the run acts on it.
std::atomic<bool> stop_requested{false};
// The tone that sounds from ToneOn to ToneOff; 0 for none. Beep sounds for a
// given time, so the tone sounds through the pauses in between.
std::uint16_t tone_hertz = 0;

BOOL WINAPI OnControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  stop_requested = true;
  SetEvent(Windows().stop_event);
  return TRUE;
}

bool IsModifierOnly(WORD key) {
  switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN:
      return true;
    default:
      return false;
  }
}

// The key's character in the program's code page, or 0 for a key without
// one (arrows, function keys) or one that the code page lacks.
char KeyCharacter(const KEY_EVENT_RECORD& key) {
  const wchar_t wide = key.uChar.UnicodeChar;
  if (wide == 0) return 0;
  char text[8] = {};
  BOOL used_default = FALSE;
  const bool utf8 = Windows().code_page == CP_UTF8;
  const int length =
      WideCharToMultiByte(Windows().code_page, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, &wide, 1, text,
                          sizeof text, nullptr, utf8 ? nullptr : &used_default);
  return length == 1 && !used_default ? text[0] : 0;
}

}  // namespace

void InstallBreakHandler() {
  Windows().stop_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(OnControl, TRUE);
}

}  // namespace tamrik::windows

namespace tamrik::emulated {

void ActOnStopRequest() {
  if (!windows::stop_requested.exchange(false)) return;
  ResetEvent(windows::Windows().stop_event);
  platform::Halt(platform::kExitError);
}

}  // namespace tamrik::emulated

namespace tamrik::platform {

using windows::Windows;

// One key press from the console's keyboard: key releases and keys that
// only change the others (Shift, Ctrl, Alt) do not count. Without a console
// on which the screen is shown there is nothing to wait for.
char ReadKey() {
  emulated::ShowScreen();
  windows::State& state = Windows();
  if (!state.console_shown) return 0;
  if (state.console_input == INVALID_HANDLE_VALUE) {
    state.console_input =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (state.console_input == INVALID_HANDLE_VALUE) return 0;
  }
  const HANDLE waits[] = {state.console_input, state.stop_event};
  for (;;) {
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) return 0;
    INPUT_RECORD record{};
    DWORD count = 0;
    if (!ReadConsoleInputW(state.console_input, &record, 1, &count) || count == 0) return 0;
    if (record.EventType != KEY_EVENT) continue;
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    if (!key.bKeyDown || windows::IsModifierOnly(key.wVirtualKeyCode)) continue;
    return windows::KeyCharacter(key);
  }
}

void ToneOn(std::uint16_t hertz) {
  windows::tone_hertz = hertz;
}

void ToneOff() {
  windows::tone_hertz = 0;
}

void Pause(std::uint16_t milliseconds) {
  emulated::ShowScreen();
  // Beep takes 37 to 32767 Hz.
  if (windows::tone_hertz >= 37) {
    Beep(windows::tone_hertz, milliseconds);
    return;
  }
  // Ctrl-Break cuts the pause short; the next console output acts on it.
  WaitForSingleObject(Windows().stop_event, milliseconds);
}

}  // namespace tamrik::platform
