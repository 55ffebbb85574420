// The Windows target's hooks other than files and the command line:
// standard output, the environment, the code address and the end of the
// process.
#include "platform/common/target.h"

#include <cstdint>
#include <cstdio>

#include "platform/emulated/console.h"
#include "platform/emulated/runtime.h"
#include "platform/windows/console_presenter.h"
#include "platform/windows/state.h"
#include "platform/windows/win32.h"

namespace tamrik::platform::target {

using emulated::Emulated;

// Standard output, whatever standard error is: on the console the line goes
// through the screen at the cursor, as it does on DOS, unless the screen went
// to a redirected standard error; elsewhere it goes out as it is.
void WriteStandardOutput(TextView text) {
  windows::WindowsPresenter* const presenter = windows::Windows().presenter;
  if (presenter != nullptr && presenter->ShowsStandardOutput(emulated::Pc())) {
    emulated::ConsoleTeletype(text);
    return;
  }
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.Chars(), text.Length(), &written, nullptr);
}

bool EnvironmentValue(TextView prefix, Text& value) {
  return emulated::RunStateEnvironmentValue(prefix, value);
}

// The distance of the return address from the start of the program's image,
// as segment and offset: the same for every run of one build.
void CodeAddress(const void* return_address, char* address) {
  const auto base = reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr));
  const auto distance = reinterpret_cast<std::uintptr_t>(return_address) - base;
  emulated::ImageAddress(distance, address);
}

void Terminate(std::uint8_t exit_code) {
  if (Emulated().presenter != nullptr) Emulated().presenter->Finish(emulated::Pc());
  ExitProcess(exit_code);
}

}  // namespace tamrik::platform::target
