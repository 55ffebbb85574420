// The console on the emulated screen: where text goes, wrapping, scrolling,
// clearing, cursor moves, the attribute bit rules, the start-up state,
// Ctrl-Break, and the key, tone and pause services that tests only log.
#include "platform/console.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "platform/emulated/console.h"
#include "platform/emulated/runtime.h"
#include "platform/machine.h"
#include "platform/program_end.h"
#include "support/emulated_run.h"
#include "support/text_helpers.h"

namespace tamrik::host {
namespace {

using namespace tamrik::platform;

TEST(Console, WritesAtTheCursorInTheCurrentAttribute) {
  PcConfig config;
  config.cursor_column = 5;
  config.cursor_row = 3;
  const RunResult run = RunOnEmulatedPc(config, [] {
    SetTextAttr(0x1E);
    WriteConsole("Hi");
  });
  EXPECT_EQ(run.Cell(5, 3), 0x1E48);
  EXPECT_EQ(run.Cell(6, 3), 0x1E69);
  EXPECT_EQ(run.Cell(7, 3), 0x0720) << "the cell after the text is untouched";
  EXPECT_EQ(run.CursorColumn(), 7);
  EXPECT_EQ(run.CursorRow(), 3);
  EXPECT_EQ(run.standard_output, "") << "console text is not standard output";
}

TEST(Console, WrapsAfterColumn80) {
  struct Case {
    const char* name;
    unsigned length;
    std::uint8_t column, row;  // where the cursor ends
  } const cases[] = {
      {"79 characters stay on the row", 79, 80, 1},
      {"80 characters leave the cursor on the next row", 80, 1, 2},
      {"the 81st character goes to column 1 of row 2", 81, 2, 2},
  };
  for (const Case& c : cases) {
    const unsigned length = c.length;
    const RunResult run = RunOnEmulatedPc({}, [length] {
      std::string text;
      for (unsigned i = 0; i < length; ++i) text += static_cast<char>('A' + i % 26);
      WriteConsole(View(text));
    });
    EXPECT_EQ(run.CursorColumn(), c.column) << c.name;
    EXPECT_EQ(run.CursorRow(), c.row) << c.name;
    EXPECT_EQ(run.Char(80, 1), length >= 80 ? 'B' : ' ') << c.name;
    EXPECT_EQ(run.Char(1, 2), length == 81 ? 'C' : ' ') << c.name;
  }
}

TEST(Console, ControlCharactersActAsOnADosConsole) {
  PcConfig config;
  config.cursor_column = 10;
  config.cursor_row = 4;
  const RunResult run = RunOnEmulatedPc(config, [] { WriteConsole("ab\bX\rC\nD\a"); });
  EXPECT_EQ(run.RowText(4), "C        aX");
  EXPECT_EQ(run.RowText(5), " D");
  EXPECT_EQ(run.CursorColumn(), 3);
  EXPECT_EQ(run.CursorRow(), 5);
}

TEST(Console, LineEndScrollsAtTheBottomOfTheConfiguredRows) {
  struct Case {
    const char* name;
    std::uint8_t rows_byte;
    std::uint8_t start_row;
    bool scrolls;
  } const cases[] = {
      {"row 24 of 25 moves down", 24, 24, false},
      {"row 25 of 25 scrolls", 24, 25, true},
      {"row 25 of 43 moves down", 42, 25, false},
      {"row 43 of 43 scrolls", 42, 43, true},
  };
  for (const Case& c : cases) {
    PcConfig config;
    config.rows_byte = c.rows_byte;
    config.cursor_row = c.start_row;
    const RunResult run = RunOnEmulatedPc(config, [] {
      const std::uint8_t row = CursorRow();
      MoveCursor(1, 1);
      WriteConsole("TOP");
      MoveCursor(1, row);
      WriteConsole("LAST");
      SetTextAttr(0x1E);
      WriteConsoleLineEnd();
    });
    const unsigned rows = c.rows_byte + 1u;
    EXPECT_EQ(run.CursorColumn(), 1) << c.name;
    if (c.scrolls) {
      EXPECT_EQ(run.CursorRow(), rows) << c.name;
      EXPECT_EQ(run.RowText(1), "") << c.name << ": the top row went off the screen";
      EXPECT_EQ(run.RowText(rows - 1), "LAST") << c.name;
      EXPECT_EQ(run.Cell(80, rows), 0x1E20) << c.name << ": new row in the current attribute";
    } else {
      EXPECT_EQ(run.CursorRow(), c.start_row + 1) << c.name;
      EXPECT_EQ(run.RowText(1), "TOP") << c.name;
      EXPECT_EQ(run.RowText(c.start_row), "LAST") << c.name;
    }
  }
}

TEST(Console, WrapOnTheBottomRowScrolls) {
  PcConfig config;
  config.cursor_column = 80;
  config.cursor_row = 25;
  const RunResult run = RunOnEmulatedPc(config, [] { WriteConsole("XY"); });
  EXPECT_EQ(run.Char(80, 24), 'X');
  EXPECT_EQ(run.Char(1, 25), 'Y');
  EXPECT_EQ(run.CursorColumn(), 2);
  EXPECT_EQ(run.CursorRow(), 25);
}

TEST(Console, ClearToEndOfLineKeepsTheCursor) {
  const RunResult run = RunOnEmulatedPc({}, [] {
    MoveCursor(1, 3);
    WriteConsole("ABCDEFGHIJ");
    MoveCursor(5, 3);
    SetTextAttr(0x4E);
    ClearToEndOfLine();
  });
  EXPECT_EQ(run.RowText(3), "ABCD");
  EXPECT_EQ(run.Cell(4, 3), 0x0744);
  EXPECT_EQ(run.Cell(5, 3), 0x4E20);
  EXPECT_EQ(run.Cell(80, 3), 0x4E20);
  EXPECT_EQ(run.Cell(1, 4), 0x0720) << "the next row is untouched";
  EXPECT_EQ(run.CursorColumn(), 5);
  EXPECT_EQ(run.CursorRow(), 3);
}

TEST(Console, ClearScreenUsesTheAttributeAndHomesTheCursor) {
  PcConfig config;
  config.rows_byte = 49;
  config.cursor_column = 30;
  config.cursor_row = 40;
  const RunResult run = RunOnEmulatedPc(config, [] {
    WriteConsole("gone");
    SetTextAttr(0x1F);
    ClearScreen();
  });
  for (unsigned row : {1u, 40u, 50u}) {
    EXPECT_EQ(run.Cell(1, row), 0x1F20) << "row " << row;
    EXPECT_EQ(run.Cell(80, row), 0x1F20) << "row " << row;
  }
  EXPECT_EQ(run.CursorColumn(), 1);
  EXPECT_EQ(run.CursorRow(), 1);
  const auto clears = run.Events(EventKind::kClearScreen);
  ASSERT_EQ(clears.size(), 1u);
  EXPECT_EQ(clears[0].value, 0x1F);
}

TEST(Console, MoveCursorIgnoresPositionsOffTheScreen) {
  struct Case {
    const char* name;
    std::uint8_t rows_byte;
    std::uint8_t column, row;
    bool moves;
  } const cases[] = {
      {"column 0", 24, 0, 5, false},      {"column 81", 24, 81, 5, false},
      {"row 0", 24, 5, 0, false},         {"row 26 of 25", 24, 5, 26, false},
      {"bottom right", 24, 80, 25, true}, {"row 50 of 50", 49, 1, 50, true},
  };
  for (const Case& c : cases) {
    PcConfig config;
    config.rows_byte = c.rows_byte;
    config.cursor_column = 3;
    config.cursor_row = 2;
    const std::uint8_t column = c.column, row = c.row;
    const RunResult run = RunOnEmulatedPc(config, [column, row] { MoveCursor(column, row); });
    EXPECT_EQ(run.CursorColumn(), c.moves ? c.column : 3) << c.name;
    EXPECT_EQ(run.CursorRow(), c.moves ? c.row : 2) << c.name;
  }
}

TEST(Console, ForegroundAndBackgroundBitRules) {
  struct Case {
    const char* name;
    std::uint8_t start;
    bool foreground;  // else background
    std::uint8_t colour;
    std::uint8_t expected;
  } const cases[] = {
      {"foreground keeps the background", 0x4F, true, 0x0A, 0x4A},
      {"foreground drops the old blink bit", 0xF7, true, 0x0E, 0x7E},
      {"foreground brings its own blink bit", 0x47, true, 0x8E, 0xCE},
      {"foreground ignores bits 4-6 of the colour", 0x07, true, 0x3E, 0x0E},
      {"background keeps foreground and blink", 0x8E, false, 0x01, 0x9E},
      {"background keeps only three bits", 0x0F, false, 0x0C, 0x4F},
  };
  for (const Case& c : cases) {
    const Case row = c;
    const RunResult run = RunOnEmulatedPc({}, [row] {
      SetTextAttr(row.start);
      if (row.foreground) {
        SetForeground(row.colour);
      } else {
        SetBackground(row.colour);
      }
    });
    EXPECT_EQ(run.TextAttr(), c.expected) << c.name;
  }
}

TEST(Console, StartUpAttributeIsTheCellUnderTheCursorWithoutBit7) {
  PcConfig config;
  config.screen_attr = 0x9E;
  const RunResult run = RunOnEmulatedPc(config, [] {
    EXPECT_EQ(TextAttr(), 0x1E);
    // A screen whose cells differ: only the one under the cursor counts.
    PokeWord(0xB800, (4 * 80 + 9) * 2, 0xCE41);
    emulated::StoreByte(emulated::Pc(), 0x40, 0x50, 9);
    emulated::StoreByte(emulated::Pc(), 0x40, 0x51, 4);
    emulated::StartConsole();
    EXPECT_EQ(TextAttr(), 0x4E);
  });
  EXPECT_EQ(run.exit_code, 0);
}

TEST(Console, StartUpModeRules) {
  struct Case {
    const char* name;
    Adapter adapter;
    std::uint8_t mode, rows_byte;
    std::uint16_t startup_mode;
  } const cases[] = {
      {"colour text, 25 rows", Adapter::kVga, 3, 24, 3},
      {"black and white, 50 rows", Adapter::kVga, 2, 49, 258},
      {"colour text, 43 rows", Adapter::kEga, 3, 42, 259},
      {"monochrome", Adapter::kMonochrome, 7, 24, 7},
      {"a CGA keeps no rows byte: 25 rows", Adapter::kCga, 3, 49, 3},
      {"graphics 13h becomes 3", Adapter::kVga, 0x13, 24, 3},
      {"EGA graphics 10h becomes 3 with 25 rows", Adapter::kEga, 0x10, 42, 3},
      {"mode 7 set without clearing stays 7", Adapter::kMonochrome, 0x87, 24, 7},
  };
  for (const Case& c : cases) {
    PcConfig config;
    config.adapter = c.adapter;
    config.video_mode = c.mode;
    config.rows_byte = c.rows_byte;
    const RunResult run = RunOnEmulatedPc(config, [] {});
    EXPECT_EQ(run.Pc().startup_mode, c.startup_mode) << c.name;
  }
}

// Switching a graphics mode to mode 3 clears the screen as a mode set does,
// so the start-up attribute is the cleared screen's.
TEST(Console, ModeSwitchAtStartUpClearsTheScreen) {
  PcConfig config;
  config.video_mode = 0x13;
  config.screen_attr = 0x5D;
  config.cursor_column = 20;
  config.cursor_row = 10;
  const RunResult run = RunOnEmulatedPc(config, [] {});
  EXPECT_EQ(run.TextAttr(), 0x07);
  EXPECT_EQ(run.Cell(20, 10), 0x0720);
  EXPECT_EQ(run.CursorColumn(), 1);
  EXPECT_EQ(run.CursorRow(), 1);
}

void WriteMark() {
  WriteConsole("[exit]");
}

TEST(Console, CtrlBreakDuringOutputHaltsWith255) {
  const RunResult run = RunOnEmulatedPc({}, [] {
    ExitProc = WriteMark;
    std::raise(SIGINT);
    WriteConsole("never shown");
  });
  EXPECT_EQ(run.exit_code, 255);
  EXPECT_EQ(run.RowText(1), "[exit]") << "the exit procedure ran; the text did not";
}

void ClearRestOfLine() {
  ClearToEndOfLine();
}

// Only output acts on Ctrl-Break: a break after the last output does not turn
// a normal end into 255 from inside an exit procedure that clears a line.
TEST(Console, CtrlBreakAfterTheLastOutputKeepsTheExitCode) {
  const RunResult run = RunOnEmulatedPc({}, [] {
    WriteConsole("done");
    ExitProc = ClearRestOfLine;
    std::raise(SIGINT);
    ClearScreen();
    ReadKey();
  });
  EXPECT_EQ(run.exit_code, 0);
}

TEST(Console, KeysToneAndPauseAreLoggedWithoutWaiting) {
  PcConfig config;
  config.keys = "y";
  const RunResult run = RunOnEmulatedPc(config, [] {
    EXPECT_EQ(ReadKey(), 'y');
    EXPECT_EQ(ReadKey(), 0) << "no more keys: answered at once";
    ToneOn(2500);
    Pause(10);
    ToneOff();
    Pause(30000);
  });
  const auto events = run.Events();
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].kind, EventKind::kReadKey);
  EXPECT_EQ(events[0].value, 'y');
  EXPECT_EQ(events[2].kind, EventKind::kToneOn);
  EXPECT_EQ(events[2].value, 2500);
  EXPECT_EQ(events[3].kind, EventKind::kPause);
  EXPECT_EQ(events[3].value, 10);
  EXPECT_EQ(events[4].kind, EventKind::kToneOff);
  EXPECT_EQ(events[5].value, 30000);
}

}  // namespace
}  // namespace tamrik::host
