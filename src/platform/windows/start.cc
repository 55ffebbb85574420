// Start-up of the Windows program; see start.h.
#include "platform/windows/start.h"

#include <string>
#include <vector>

#include "platform/emulated/pc_start.h"
#include "platform/emulated/runtime.h"
#include "platform/windows/command_line.h"
#include "platform/windows/console_presenter.h"
#include "platform/windows/state.h"
#include "platform/windows/waits.h"
#include "platform/windows/win32.h"

namespace tamrik::windows {

namespace {

bool NoColourWanted() {
  wchar_t value[2] = {};
  return GetEnvironmentVariableW(L"NO_COLOR", value, 2) > 0;
}

// Whether the folder's access list lets this process create files in it.
// Asked of the list rather than tried, so that a run leaves the folder
// alone; when there is no list to ask, the folder counts as writable, and
// a file that cannot be made there is reported as such.
bool MayCreateFilesIn(const std::wstring& directory) {
  constexpr SECURITY_INFORMATION kParts =
      OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  DWORD size = 0;
  GetFileSecurityW(directory.c_str(), kParts, nullptr, 0, &size);
  std::vector<unsigned char> descriptor(size);
  if (size == 0 || !GetFileSecurityW(directory.c_str(), kParts, descriptor.data(), size, &size)) {
    return true;
  }
  // AccessCheck wants a token to impersonate: the process's own, copied.
  HANDLE own = nullptr;
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_DUPLICATE, &own)) return true;
  const bool copied = DuplicateToken(own, SecurityImpersonation, &token);
  CloseHandle(own);
  if (!copied) return true;
  GENERIC_MAPPING mapping = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                             FILE_ALL_ACCESS};
  PRIVILEGE_SET privileges{};
  DWORD privileges_size = sizeof privileges;
  DWORD granted = 0;
  BOOL allowed = FALSE;
  const BOOL checked = AccessCheck(descriptor.data(), token, FILE_ADD_FILE, &mapping, &privileges,
                                   &privileges_size, &granted, &allowed);
  CloseHandle(token);
  return !checked || allowed;
}

// The program file's full path in the code page; empty, so that the
// program's files go to the current directory, when the code page cannot
// spell it or when the user may not create files beside it (installed in
// C:\Program Files, say), as the host program does.
Text ProgramPath(unsigned code_page) {
  std::wstring path(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(length);
  std::string text;
  std::string refused;
  if (length == 0 || !ToCodePage(path, code_page, text, refused)) return Text();
  if (!MayCreateFilesIn(path.substr(0, path.find_last_of(L"\\/") + 1))) return Text();
  return TextView(text.data(), static_cast<unsigned>(text.size()));
}

// cmd.exe and the C run-time group words by quotes, which the program does
// not; a tail that did not fit would lose its end.
platform::TailFault TailFaultOf(const std::string& tail) {
  if (tail.find('"') != std::string::npos) return platform::TailFault::kQuote;
  // A line that fills the tail is refused as on DOS, which cannot tell it
  // from one it cut.
  if (tail.size() >= platform::kLongestCommandTail) return platform::TailFault::kCut;
  return platform::TailFault::kNone;
}

}  // namespace

void StartWindows() {
  // First, so that Ctrl-C never ends the process half set up.
  InstallBreakHandler();
  State& state = Windows();
  state.code_page = ConsoleCodePage();

  // The console's screen buffer, whatever standard output is; the program
  // only reads its colours here and writes to it once it shows something.
  state.console_output =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (state.console_output != INVALID_HANDLE_VALUE &&
      !GetConsoleScreenBufferInfo(state.console_output, &info)) {
    CloseHandle(state.console_output);
    state.console_output = INVALID_HANDLE_VALUE;
  }

  // The screen starts blank in the console's colours, so that the program's
  // plain text looks like the console's own.
  std::uint8_t screen_attr = 0x07;
  if (state.console_output != INVALID_HANDLE_VALUE) {
    screen_attr = static_cast<std::uint8_t>(info.wAttributes);
  }
  static emulated::PcState& pc = emulated::StartTargetPc(!NoColourWanted(), screen_attr);

  emulated::RunState& run = emulated::Emulated();
  static WindowsPresenter* const presenter = new WindowsPresenter(pc);
  run.presenter = presenter;
  state.presenter = presenter;

  std::string tail;
  std::string refused;
  const bool converted =
      ToCodePage(TailAfterProgramName(GetCommandLineW()), state.code_page, tail, refused);
  emulated::SetRawTail(converted, tail, refused);
  run.tail_fault = TailFaultOf(tail);
  const std::string usable = UsableCharacters(state.code_page);
  run.usable_characters = TextView(usable.data(), static_cast<unsigned>(usable.size()));
  run.program_path = ProgramPath(state.code_page);
  wchar_t* const environment = GetEnvironmentStringsW();
  if (environment != nullptr) {
    run.environment = DosEnvironment(environment, state.code_page);
    FreeEnvironmentStringsW(environment);
  }
}

}  // namespace tamrik::windows
