// The screen that tamrik.exe leaves on wine's console, cell for cell, against
// what the host's emulated PC holds after the same run: the proof that the
// Windows program shows its screen as it is. This suite runs on the host:
// it plays the terminal that wine builds the console on (a pty of the row's
// size), runs a batch file there with wine's cmd.exe, and reads the cells
// that the helper console_cells.exe wrote right after tamrik.exe ended.
//
// The Windows build builds it with a host build of its own and hands it the
// programs through the environment: TAMRIK_WINE, TAMRIK_WINDOWS_PROGRAM
// (tamrik.exe) and TAMRIK_CONSOLE_CELLS (console_cells.exe).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/emulated/code_page_437.h"
#include "platform/entry.h"
#include "support/emulated_run.h"
#include "support/pty_terminal.h"
#include "support/temp_folder.h"
#include "windows_console/console_cells.h"

namespace tamrik::windows_test {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kColumns = 80;

std::string Describe(std::uint16_t character, std::uint16_t attribute) {
  char text[40];
  std::snprintf(text, sizeof text, "%02X U+%04X", attribute, character);
  return text;
}

struct ScreenCase {
  const char* name;
  const char* switches;
  unsigned columns = 80, lines = 25;  // the terminal's, and so the console's
  unsigned blank_lines = 0;           // ECHO. lines between CLS and tamrik.exe
  bool no_colour = false;
};

TEST(ConsoleScreen, MatchesTheEmulatedPc) {
  const ConsolePrograms programs;
  ASSERT_TRUE(programs.Named()) << kProgramsUnnamed;
  const std::vector<ScreenCase> cases = {
      {"help", ""},
      {"fatal error", "/v1 /jX"},
      {"fatal error at the bottom, scrolling the console", "/zQ", 80, 25, 23},
      {"help without colour", "/?", 80, 25, 0, true},
      {"help on a console shorter than the screen", "", 80, 20},
      {"fatal error on a console narrower than a row", "/sQ", 50, 25, 2},
  };
  for (const ScreenCase& screen : cases) {
    SCOPED_TRACE(screen.name);
    const TempFolder folder;
    programs.CopyInto(folder.Path());
    std::string batch = "@ECHO OFF\r\nCLS\r\n";
    for (unsigned i = 0; i < screen.blank_lines; ++i) batch += "ECHO.\r\n";
    // DEBUG.TXT goes to the current directory; where it goes does not show.
    batch += "SET NullDir=1\r\n";
    if (screen.no_colour) batch += "SET NO_COLOR=1\r\n";
    batch += std::string("tamrik.exe ") + screen.switches + "\r\n";
    batch += ">EL.TXT ECHO %ERRORLEVEL%\r\ncells.exe CELLS.BIN\r\n";
    WriteFile(folder / "SCREEN.BAT", batch);

    testing::PtyTerminal terminal(programs.BatchCommand(folder.Path(), "SCREEN.BAT"),
                                  screen.columns, screen.lines);
    ASSERT_TRUE(terminal.WaitForEnd()) << terminal.Shown();
    const std::optional<ConsoleCells> console = ReadCells(folder / "CELLS.BIN");
    ASSERT_TRUE(console.has_value()) << "no cells from the console";
    ASSERT_EQ(console->width, screen.columns);
    ASSERT_EQ(console->height, screen.lines);

    host::PcConfig config;
    config.adapter = host::Adapter::kVga;
    config.mouse = host::Mouse::kNone;
    config.video_mode = screen.no_colour ? 2 : 3;
    config.screen_attr = 0x07;  // wine's console: light grey on black
    config.command_tail = std::string(" ") + screen.switches;
    config.environment = {"NULLDIR=1"};
    const TempFolder host_folder;
    config.current_folder = host_folder.Path();
    const host::RunResult run = host::RunOnEmulatedPc(config, [] { ProgramEntry(); });
    EXPECT_EQ(ReadFile(folder / "EL.TXT"), std::to_string(run.exit_code) + "\r\n");

    // Each row takes as many console lines as it needs; the screen's top row
    // is on line `base`, below the ECHO. lines, unless the console scrolled
    // to keep the cursor's line on it.
    const unsigned width = screen.columns < kColumns ? screen.columns : kColumns;
    const unsigned lines_per_row = (kColumns + width - 1) / width;
    const auto cursor_offset = static_cast<long>((run.CursorRow() - 1u) * lines_per_row +
                                                 (run.CursorColumn() - 1u) / width);
    const long base =
        std::min<long>(screen.blank_lines, static_cast<long>(screen.lines) - 1 - cursor_offset);
    EXPECT_EQ(console->cursor_line, base + cursor_offset);
    EXPECT_EQ(console->cursor_column, (run.CursorColumn() - 1u) % width);

    std::ostringstream differences;
    unsigned count = 0;
    for (unsigned row = 1; row <= 25; ++row) {
      for (unsigned column = 1; column <= kColumns; ++column) {
        const long line =
            base + static_cast<long>((row - 1) * lines_per_row + (column - 1) / width);
        if (line < 0 || line >= static_cast<long>(screen.lines)) continue;
        const std::uint16_t cell = run.Cell(column, row);
        const auto character =
            static_cast<std::uint16_t>(emulated::ScreenCharacter(static_cast<std::uint8_t>(cell)));
        const auto attribute = static_cast<std::uint16_t>(cell >> 8);
        const unsigned at = (column - 1) % width;
        const auto on_line = static_cast<unsigned>(line);
        if (console->Character(at, on_line) == character &&
            console->Attribute(at, on_line) == attribute) {
          continue;
        }
        if (++count <= 10) {
          differences << "  column " << column << ", row " << row << ": console "
                      << Describe(console->Character(at, on_line), console->Attribute(at, on_line))
                      << ", emulated " << Describe(character, attribute) << "\n";
        }
      }
    }
    EXPECT_EQ(count, 0u) << "cells that differ:\n" << differences.str();
  }
}

// The console's text, line by line; a character beyond ASCII shows as "?".
std::string ConsoleText(const ConsoleCells& cells) {
  std::string text;
  for (unsigned line = 0; line < cells.height; ++line) {
    for (unsigned column = 0; column < cells.width; ++column) {
      const std::uint16_t c = cells.Character(column, line);
      text += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    text += '\n';
  }
  return text;
}

// A failure's message goes to standard error and the run-time error line to
// standard output, each into its file when that stream is redirected and
// onto the console when it is not, whatever the other stream does. With
// DEBUG.TXT a folder, the message is followed by run-time error 5.
TEST(ConsoleStreams, MessageToStandardErrorAndRunTimeErrorToStandardOutput) {
  const ConsolePrograms programs;
  ASSERT_TRUE(programs.Named()) << kProgramsUnnamed;
  struct Case {
    bool output_redirected;
    bool error_redirected;
  } const cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  const std::string message = "Invalid /J value";
  const std::regex line("Runtime error 005 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("standard output ") +
                 (c.output_redirected ? "redirected" : "on the console") + ", standard error " +
                 (c.error_redirected ? "redirected" : "on the console"));
    const TempFolder folder;
    programs.CopyInto(folder.Path());
    fs::create_directory(folder / "DEBUG.TXT");
    std::string run = "tamrik.exe /jX";
    if (c.output_redirected) run += " >OUT.TXT";
    if (c.error_redirected) run += " 2>ERR.TXT";
    WriteFile(folder / "STREAMS.BAT",
              "@ECHO OFF\r\nCLS\r\nSET NullDir=1\r\n" + run +
                  "\r\n>EL.TXT ECHO %ERRORLEVEL%\r\ncells.exe CELLS.BIN\r\n");
    testing::PtyTerminal terminal(programs.BatchCommand(folder.Path(), "STREAMS.BAT"));
    ASSERT_TRUE(terminal.WaitForEnd()) << terminal.Shown();
    EXPECT_EQ(ReadFile(folder / "EL.TXT"), "5\r\n");
    const std::optional<ConsoleCells> cells = ReadCells(folder / "CELLS.BIN");
    ASSERT_TRUE(cells.has_value()) << "no cells from the console";
    const std::string console = ConsoleText(*cells);
    const std::string output = ReadFile(folder / "OUT.TXT").value_or("");
    const std::string error = ReadFile(folder / "ERR.TXT").value_or("");

    EXPECT_EQ(std::regex_search(console, std::regex("Runtime error 005 at ")), !c.output_redirected)
        << console;
    EXPECT_EQ(std::regex_match(output, line), c.output_redirected) << output;
    EXPECT_EQ(console.find(message) != std::string::npos, !c.error_redirected) << console;
    EXPECT_EQ(error.find(message) != std::string::npos, c.error_redirected) << error;
    EXPECT_EQ(error.find("Runtime error"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace tamrik::windows_test
