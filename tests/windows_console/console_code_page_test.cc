// The characters that tamrik.exe leaves on wine's console in several console
// code pages: a byte of the parameters shows as the character it is in the
// console's code page, and the program's own marks (the light shade and the
// arrow of the line that says DEBUG.TXT could not be written) show as those
// marks in every code page. The helper code_page_run.exe sets the console's
// code page and starts tamrik.exe in the same console, holding DEBUG.TXT
// open all the while: the new record cannot replace it, so the program
// shows that line and waits for a key, which the test types.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/pty_terminal.h"
#include "support/temp_folder.h"
#include "windows_console/console_cells.h"

namespace tamrik::windows_test {
namespace {

TEST(ConsoleCodePage, ShowsTheCodePagesCharactersAndTheProgramsOwnMarks) {
  const ConsolePrograms programs;
  ASSERT_TRUE(programs.Named()) << kProgramsUnnamed;
  struct Case {
    unsigned code_page;
    const char* value;  // the /i value as code_page_run.exe reads it
    const char* shown;  // the value on the console, in UTF-8
  } const cases[] = {
      {437, "\\u00E9", "é"},  {850, "\\u00D8", "Ø"},  // byte 9Dh, which is ¥ in code page 437
      {866, "\\u0416", "Ж"},                          // byte 86h, which is å in code page 437
      {1252, "\\u00C6", "Æ"},  // byte C6h, ╞ in code page 437; B0h is ° here
      {65001, "X", "X"},       // only ASCII is taken in a code page of several bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("code page " + std::to_string(c.code_page));
    const TempFolder folder;
    programs.CopyInto(folder.Path());
    WriteFile(folder / "DEBUG.TXT", "an earlier log\r\n");
    WriteFile(folder / "SCREEN.BAT", "@ECHO OFF\r\nCLS\r\nSET NullDir=1\r\ncp.exe " +
                                         std::to_string(c.code_page) + " DEBUG.TXT tamrik.exe /i" +
                                         c.value + "\r\ncells.exe CELLS.BIN\r\n");

    testing::PtyTerminal terminal(programs.BatchCommand(folder.Path(), "SCREEN.BAT"));
    ASSERT_TRUE(terminal.WaitFor("BUG")) << terminal.Shown();
    terminal.Type(" ");
    ASSERT_TRUE(terminal.WaitForEnd()) << terminal.Shown();
    const std::optional<ConsoleCells> console = ReadCells(folder / "CELLS.BIN");
    ASSERT_TRUE(console.has_value()) << "no cells from the console";

    std::vector<std::string> lines;
    for (unsigned line = 0; line < console->height; ++line) lines.push_back(console->Line(line));
    const auto shows = [&lines](const std::string& text) {
      return std::find(lines.begin(), lines.end(), text) != lines.end();
    };
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    EXPECT_TRUE(shows(" Non-numeric value for /I parameter")) << all;
    EXPECT_TRUE(shows(c.shown)) << "the detail\n" << all;
    EXPECT_TRUE(
        shows(std::string("░BUG░5░CRASH░255/Non-numeric value for /I parameter/") + c.shown + "░►"))
        << "the line of the failed record\n"
        << all;
  }
}

}  // namespace
}  // namespace tamrik::windows_test
