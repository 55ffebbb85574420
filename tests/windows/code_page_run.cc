// A helper for the code-page screen tests:
//
//   code_page_run.exe CODE-PAGE HELD-FILE COMMAND...
//
// sets the console's input and output code page, opens HELD-FILE without
// sharing it, so that no other file can be moved into its place, then runs
// COMMAND in the same console, waits for it and ends with its exit code. In
// COMMAND "\uXXXX" stands for the character U+XXXX, so that the batch file
// that runs the helper stays ASCII, which cmd.exe reads alike in every code
// page. Exit code 99 when the code page cannot be set, the file cannot be
// held or the command cannot start.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

// The command line after the helper's own name and its two parameters.
std::wstring CommandAfterThreeWords(const wchar_t* line) {
  for (int word = 0; word < 3; ++word) {
    while (*line == L' ' || *line == L'\t') ++line;
    while (*line != L'\0' && *line != L' ' && *line != L'\t') ++line;
  }
  while (*line == L' ' || *line == L'\t') ++line;
  return line;
}

std::wstring WithCharacters(const std::wstring& command) {
  std::wstring out;
  for (std::size_t at = 0; at < command.size(); ++at) {
    if (command.compare(at, 2, L"\\u") == 0 && at + 6 <= command.size()) {
      out += static_cast<wchar_t>(std::wcstoul(command.substr(at + 2, 4).c_str(), nullptr, 16));
      at += 5;
    } else {
      out += command[at];
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 99;
  const auto code_page = static_cast<UINT>(std::strtoul(argv[1], nullptr, 10));
  if (!SetConsoleOutputCP(code_page) || !SetConsoleCP(code_page)) return 99;
  const HANDLE held =
      CreateFileA(argv[2], GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE) return 99;
  std::wstring command = WithCharacters(CommandAfterThreeWords(GetCommandLineW()));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return 99;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exit_code = 99;
  GetExitCodeProcess(process.hProcess, &exit_code);
  return static_cast<int>(exit_code);
}
