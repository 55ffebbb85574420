// What the Windows suites share: a fresh folder for each test with the few
// file helpers they need, and batch files run by cmd.exe there, as a user's
// batch file runs tamrik.exe.
//
//   const WindowsFolder folder;
//   RunBatch(folder.Path(), {
//       "\"" + ProgramFile().string() + "\" /v1 /b@",
//       SaveErrorLevel("EL.TXT"),
//   });
//   EXPECT_EQ(ErrorLevel(folder / "EL.TXT"), 0);
//   EXPECT_EQ(ReadFile(folder / "SETVAR.BAT"), "@ECHO OFF\r\nSET \"X=1\"\r\n");
//
// The folders live in the user's temporary folder under short names, so that
// a directory made in one stays well within the 40 characters that the
// program takes as its own directory. Everything runs without a console:
// what tamrik.exe shows goes to standard error as plain text.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/windows/win32.h"
#include "support/batch_lines.h"
#include "support/files.h"

namespace tamrik::windows_test {

namespace fs = std::filesystem;

inline void MakeReadOnly(const fs::path& path) {
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
}

class WindowsFolder {
 public:
  WindowsFolder() {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 1000 && path_.empty(); ++attempt) {
      const fs::path candidate =
          fs::path(temp) /
          ("tk" + std::to_string(GetCurrentProcessId() % 1000) + "-" + std::to_string(serial++));
      if (CreateDirectoryW(candidate.c_str(), nullptr)) path_ = candidate;
    }
    if (path_.empty()) ADD_FAILURE() << "cannot make a folder in the temporary folder";
  }
  ~WindowsFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    // A read-only file that a test left must not stop the clean-up.
    for (const auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
      SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    fs::remove_all(path_, ignored);
  }
  WindowsFolder(const WindowsFolder&) = delete;
  WindowsFolder& operator=(const WindowsFolder&) = delete;

  const fs::path& Path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }
  // The folder's path as a batch line names it.
  std::string Dos() const { return path_.string(); }

 private:
  fs::path path_;
};

// The folder that holds this test program; the build puts tamrik.exe and
// the other files that the suites need beside it.
inline fs::path OwnFolder() {
  wchar_t path[MAX_PATH + 1] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
  return fs::path(path).parent_path();
}

inline fs::path ProgramFile() {
  return OwnFolder() / "tamrik.exe";
}

struct Batch {
  fs::path folder;  // where it runs, as its current directory
  std::vector<std::string> lines;
};

// Runs each batch as RUN.BAT in its folder with cmd.exe, all at once, so
// that the one-second pauses of failed runs overlap; echo is off and every
// line ends in CR LF. cmd.exe inherits this process's lack of a console. A
// batch that has not ended after a minute fails the test.
inline void RunBatches(const std::vector<Batch>& batches) {
  wchar_t system[MAX_PATH + 1] = {};
  GetSystemDirectoryW(system, MAX_PATH + 1);
  const std::wstring cmd = std::wstring(system) + L"\\cmd.exe";
  std::vector<HANDLE> running;
  for (const Batch& batch : batches) {
    std::string text = "@ECHO OFF\r\n";
    for (const std::string& line : batch.lines) text += line + "\r\n";
    WriteFile(batch.folder / "RUN.BAT", text);
    std::wstring command_line = L"cmd.exe /c RUN.BAT";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(cmd.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        batch.folder.c_str(), &startup, &process)) {
      ADD_FAILURE() << "cmd.exe does not start: error " << GetLastError();
      continue;
    }
    CloseHandle(process.hThread);
    running.push_back(process.hProcess);
  }
  for (const HANDLE process : running) {
    if (WaitForSingleObject(process, 60000) != WAIT_OBJECT_0) {
      TerminateProcess(process, 1);
      ADD_FAILURE() << "a batch file did not end within a minute";
    }
    CloseHandle(process);
  }
}

inline void RunBatch(const fs::path& folder, const std::vector<std::string>& lines) {
  RunBatches({{folder, lines}});
}

// Starts the program file in `folder` with `command_line` as Windows hands
// it over (UTF-16, so any character at all, and the program's name as the
// caller spells it) and its output going nowhere; false, and a failure,
// when it does not start.
inline bool StartProgram(const fs::path& folder, std::wstring command_line,
                         PROCESS_INFORMATION& process) {
  const fs::path program = folder / "tamrik.exe";
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE nowhere =
      CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, 0, &inherited, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = startup.hStdOutput = startup.hStdError = nowhere;
  const bool started = CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                                      0, nullptr, folder.c_str(), &startup, &process);
  CloseHandle(nowhere);
  if (!started) ADD_FAILURE() << "tamrik.exe does not start: error " << GetLastError();
  return started;
}

// Runs the program as StartProgram does and gives its exit code, or -1 when
// it did not end within a minute.
inline int RunCommandLine(const fs::path& folder, std::wstring command_line) {
  PROCESS_INFORMATION process{};
  if (!StartProgram(folder, std::move(command_line), process)) return -1;
  CloseHandle(process.hThread);
  DWORD code = 0;
  if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
    ADD_FAILURE() << "tamrik.exe did not end within a minute";
  } else {
    GetExitCodeProcess(process.hProcess, &code);
  }
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

// RunCommandLine with `arguments` after the name "tamrik.exe" and a blank.
inline int RunProgram(const fs::path& folder, const std::wstring& arguments) {
  return RunCommandLine(folder, L"tamrik.exe " + arguments);
}

// A batch line that writes the ERRORLEVEL of the program that ran last into
// a file, as "255" and a line end. Under wine a SET inside a batch file
// resets ERRORLEVEL, so it goes right after the program's line.
inline std::string SaveErrorLevel(const std::string& file) {
  return ">" + file + " ECHO %ERRORLEVEL%";
}

// The number that SaveErrorLevel wrote; -1 when the file is missing.
inline int ErrorLevel(const fs::path& file) {
  return SavedErrorLevel(ReadFile(file));
}

// What cmd.exe acts on in a batch line, escaped with "^" (BatchText). A
// quote is left alone, since inside quotes cmd.exe would pass the "^" on.
inline const std::string kCmdSpecials = "^&|<>()";

}  // namespace tamrik::windows_test
