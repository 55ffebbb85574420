// The Windows zip as a Windows user gets it: its files and texts, a program
// that needs no DLL beyond Windows' own, and tamrik.exe unpacked and run
// under wine from a batch file that CALLs the SETVAR.BAT it wrote.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "driver/version.h"
#include "release/shell.h"
#include "support/temp_folder.h"
#include "support/text_helpers.h"

namespace tamrik::release_test {
namespace {

std::string WindowsZip() {
  return RELEASE_DIST_DIR "/tamrik-" + Str(VersionText) + "-windows-x86_64.zip";
}

TEST(WindowsPackage, HoldsTheProgramAndItsTextsInCrLf) {
  const ShellResult list = Shell("unzip -Z1 " + Quoted(WindowsZip()));
  ASSERT_EQ(list.status, 0) << list.output;
  const std::vector<std::string> names = Lines(list.output);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
            (std::set<std::string>{"tamrik.exe", "tamrik.txt", "README.txt", "LICENSE.txt"}));

  const std::string readme = Shell("unzip -p " + Quoted(WindowsZip()) + " README.txt").output;
  EXPECT_EQ(readme.rfind("TAMRIK " + Str(VersionText) + " for Windows\r\n", 0), 0u) << readme;
  EXPECT_NE(readme.find("SET \"NAME=value\""), std::string::npos)
      << "the README describes the SET line for cmd.exe";
  // The manual page in full, as text.
  const std::string manual = Shell("unzip -p " + Quoted(WindowsZip()) + " tamrik.txt").output;
  EXPECT_NE(manual.find("\r\nEXIT STATUS\r\n"), std::string::npos) << manual;
  EXPECT_NE(manual.find("tamrik.exe"), std::string::npos) << "the manual names the Windows program";
  // Notepad reads a text with a byte-order mark as UTF-8 and guesses at one
  // without: the manual holds the CRASH record's shade and carries the mark,
  // the README and the license are ASCII, the same in every code page.
  const std::string bom = "\xEF\xBB\xBF";
  EXPECT_EQ(manual.rfind(bom, 0), 0u) << "tamrik.txt starts without a byte-order mark";
  EXPECT_NE(manual.find("CRASH\u2591\u2591\u2591\u2591255/"), std::string::npos) << manual;
  const std::string license = Shell("unzip -p " + Quoted(WindowsZip()) + " LICENSE.txt").output;
  for (const auto& [name, text] :
       {std::pair{"README.txt", readme}, std::pair{"LICENSE.txt", license}}) {
    for (const char c : text) {
      EXPECT_TRUE(c == '\r' || c == '\n' || (c >= ' ' && c <= '~')) << name << ": byte " << int{c};
    }
  }
  // SEE ALSO names the README beside it, not a POSIX folder.
  EXPECT_NE(manual.find("README.txt, in the folder of this text"), std::string::npos);
  EXPECT_EQ(manual.find("share/doc"), std::string::npos);
  for (const auto& [name, text] :
       {std::pair{"README.txt", readme}, std::pair{"tamrik.txt", manual}}) {
    for (std::size_t at = 0; at < text.size(); ++at) {
      if (text[at] == '\n') {
        EXPECT_TRUE(at > 0 && text[at - 1] == '\r') << name << ": LF alone at " << at;
      }
    }
  }
}

// A static build imports from Windows' own DLLs only, so the one file runs
// wherever it is copied.
TEST(WindowsPackage, ProgramImportsOnlyWindowsOwnDlls) {
  const TempFolder folder;
  ASSERT_EQ(
      Shell("unzip -q " + Quoted(WindowsZip()) + " tamrik.exe -d " + Quoted(folder.Path().string()))
          .status,
      0);
  const ShellResult dump =
      Shell(OBJDUMP " -p " + Quoted((folder / "tamrik.exe").string()) + " 2>&1");
  ASSERT_EQ(dump.status, 0) << dump.output;
  const std::regex import_line("\\s*DLL Name: (\\S+)");
  std::set<std::string> dlls;
  for (const std::string& line : Lines(dump.output)) {
    std::smatch match;
    if (std::regex_match(line, match, import_line)) dlls.insert(match[1]);
  }
  EXPECT_FALSE(dlls.empty()) << dump.output;
  const std::set<std::string> windows_own = {"KERNEL32.dll", "msvcrt.dll", "USER32.dll",
                                             "ADVAPI32.dll"};
  for (const std::string& dll : dlls) EXPECT_TRUE(windows_own.count(dll)) << dll;
}

TEST(WindowsPackage, UnpackedProgramSetsAVariableThroughCallUnderWine) {
  const TempFolder folder;
  ASSERT_EQ(
      Shell("unzip -q " + Quoted(WindowsZip()) + " -d " + Quoted(folder.Path().string())).status,
      0);
  WriteFile(folder / "RUN.BAT",
            "@ECHO OFF\r\n"
            "tamrik.exe /v000345 /nMYVAR /c$ /sL /i5 /b@\r\n"
            ">E1.TXT ECHO %ERRORLEVEL%\r\n"
            "CALL SETVAR.BAT\r\n"
            ">V1.TXT SET MYVAR\r\n"
            "tamrik.exe /v1 /jX 2>NUL\r\n"
            ">E2.TXT ECHO %ERRORLEVEL%\r\n");
  // Wine's output goes to a file, so that a wine server that this run
  // starts holds no pipe of the test's.
  Shell("cd " + Quoted(folder.Path().string()) + " && WINEDEBUG=-all " + Quoted(WINE) +
        " cmd /c RUN.BAT </dev/null >WINE.LOG 2>&1");
  EXPECT_EQ(ReadFile(folder / "E1.TXT"), "0\r\n") << ReadFile(folder / "WINE.LOG").value_or("");
  EXPECT_EQ(ReadFile(folder / "SETVAR.BAT"), "@ECHO OFF\r\nSET \"MYVAR=00034\"\r\n");
  EXPECT_EQ(ReadFile(folder / "V1.TXT"), "MYVAR=00034\r\n");
  EXPECT_EQ(ReadFile(folder / "E2.TXT"), "255\r\n");
  // tamrik.exe is in the folder, and so is its DEBUG.TXT.
  EXPECT_NE(ReadFile(folder / "DEBUG.TXT").value_or("").find("Invalid /J value"),
            std::string::npos);
}

}  // namespace
}  // namespace tamrik::release_test
