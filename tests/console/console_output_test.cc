// Console output on the emulated screen: centring, line ends, bars, the 80
// character cut, and the colour rules with and without a colour display.
#include "console/console_output.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "support/emulated_run.h"
#include "support/text_helpers.h"

namespace tamrik {
namespace {

using host::PcConfig;
using host::RunOnEmulatedPc;

// The cases fit column (80 - length) / 2 + 1, rounded down: 10 starts at 36, 1 at 40, 78 at 2, and
// 79 and 80 both at 1. That is why the blank before the text is only checked from column 2 on.
TEST(ConsoleOutput, CentringStartsAtColumnOneOnly) {
  struct Case {
    unsigned length;
    std::uint8_t column;
  } const cases[] = {{80, 1}, {79, 1}, {78, 2}, {10, 36}, {1, 40}};
  for (const auto& c : cases) {
    const auto run = RunOnEmulatedPc(PcConfig{}, [&c] {
      ColourMode = true;
      SetCentreMode(true);
      WriteText(7, View(std::string(c.length, 'x')));
    });
    EXPECT_EQ(run.Char(c.column, 1), 'x') << "length " << c.length;
    if (c.column > 1) {
      EXPECT_EQ(run.Char(c.column - 1, 1), ' ') << "length " << c.length;
    }
  }

  // An empty text only moves the cursor; the line end that follows is real.
  const auto empty = RunOnEmulatedPc(PcConfig{}, [] {
    SetCentreMode(true);
    WriteText(7, "");
    // The same rule with length 0 gives (80 - 0) / 2 + 1 = 41, so the cursor moves although
    // nothing is written.
    EXPECT_EQ(platform::CursorColumn(), 41);
    EndLine();
    // Column 1 on row 2 after EndLine shows that the moved cursor counts as an open line.
    EXPECT_EQ(platform::CursorColumn(), 1);
    EXPECT_EQ(platform::CursorRow(), 2);
  });
  EXPECT_EQ(empty.exit_code, 0);

  // Away from column 1 the text goes on where the cursor stands.
  PcConfig at_eleven;
  at_eleven.cursor_column = 11;
  const auto continued = RunOnEmulatedPc(at_eleven, [] {
    SetCentreMode(true);
    WriteText(7, "abc");
  });
  // The ten blanks are the starting cursor offset, not centring: the text starts at column 11.
  EXPECT_EQ(continued.RowText(1), std::string(10, ' ') + "abc");
}

TEST(ConsoleOutput, TextsAreCutToEightyCharacters) {
  const auto run = RunOnEmulatedPc(PcConfig{}, [] { WriteText(7, View(std::string(90, 'y'))); });
  // Ninety characters go in, but only 80 reach the screen. The 80th fills the row, the console
  // wraps to row 2, and the last ten are dropped rather than written there.
  EXPECT_EQ(run.RowText(1), std::string(80, 'y'));
  EXPECT_EQ(run.RowText(2), "");  // the console wrapped, nothing more was written
  EXPECT_EQ(run.CursorColumn(), 1);
  EXPECT_EQ(run.CursorRow(), 2);
}

TEST(ConsoleOutput, LineEndsOnlyWhereALineIsOpen) {
  struct Case {
    const char* name;
    std::uint8_t start_column;
    void (*write)();
    std::uint8_t row_after;
  } const cases[] = {
      {"a full line wraps, no further line end", 1,
       [] { WriteLine(7, View(std::string(80, 'z'))); }, 2},
      {"a short line is ended", 1, [] { WriteLine(7, "short"); }, 2},
      {"BlankLine at column 1 writes one line end", 1, [] { BlankLine(); }, 2},
      {"BlankLine elsewhere writes two", 5, [] { BlankLine(); }, 3},
      {"EndLine at column 1 writes nothing", 1, [] { EndLine(); }, 1},
  };
  for (const auto& c : cases) {
    PcConfig config;
    config.cursor_column = c.start_column;
    // Only where the cursor ends is checked. A full 80-character line, or a line end at column 1,
    // adds no row. BlankLine away from column 1 first ends the open line and then adds its blank
    // one.
    const auto run = RunOnEmulatedPc(config, c.write);
    EXPECT_EQ(run.CursorRow(), c.row_after) << c.name;
    EXPECT_EQ(run.CursorColumn(), 1) << c.name;
  }
}

TEST(ConsoleOutput, BarLinePaintsTheWholeRowAndEndsOnBlack) {
  const auto run = RunOnEmulatedPc(PcConfig{}, [] {
    ColourMode = true;
    SetCentreMode(true);
    WriteBarLine(15, 1, "BANNER");
    // The line end came after the background went back to black.
    EXPECT_EQ(platform::TextAttr(), 0x0F);
  });
  // The whole row carries 0x1F, foreground 15 on background 1, not only the six letters. BANNER
  // follows 37 blanks because (80 - 6) / 2 + 1 = 38.
  for (unsigned column = 1; column <= 80; ++column) {
    EXPECT_EQ(run.Attr(column, 1), 0x1F) << "column " << column;
  }
  EXPECT_EQ(run.RowText(1), std::string(37, ' ') + "BANNER");
  EXPECT_EQ(run.CursorRow(), 2);
  // The next row keeps 0x07, so the bar colour did not spill past the line end.
  EXPECT_EQ(run.Attr(1, 2), 0x07);
}

TEST(ConsoleOutput, WithoutColourPairsBecomeFourAttributes) {
  struct Case {
    std::int16_t foreground, background;
    std::uint8_t attribute;
  } const cases[] = {
      {14, 4, 0x7F}, {12, 0, 0x07}, {15, 1, 0x0F}, {0, 7, 0x70},
      {9, 2, 0x70},  {14, 8, 0x0F}, {3, -1, 0x07},
  };
  for (const auto& c : cases) {
    RunOnEmulatedPc(PcConfig{}, [&c] {
      UseMonoColours();
      // Every pair lands on one of 0x07, 0x0F, 0x70 or 0x7F: for example, 14 on 4 gives 0x7F and 9
      // on 2 gives 0x70.
      SetColours(c.foreground, c.background);
      EXPECT_EQ(platform::TextAttr(), c.attribute) << c.foreground << " on " << c.background;
    });
  }
}

TEST(ConsoleOutput, WithoutColourForegroundsBecomeGreyWhiteOrBlack) {
  struct Case {
    std::int16_t colour;
    std::uint8_t foreground;
  } const cases[] = {{12, 7}, {14, 15}, {16, 7}, {-1, 7}, {0, 0}, {15, 15}, {7, 7}};
  for (const auto& c : cases) {
    PcConfig config;
    config.screen_attr = 0x70;  // the background must stay
    RunOnEmulatedPc(config, [&c] {
      UseMonoColours();
      // The expected value is 0x70 | foreground, so only the low four bits change: 12, 16 and -1
      // give 7, 14 gives 15, and 0 and 15 stay as they are.
      SetColour(c.colour);
      EXPECT_EQ(platform::TextAttr(), 0x70 | c.foreground) << "colour " << c.colour;
    });
  }
}

TEST(ConsoleOutput, ColourTableEntryFourteenIsYellowOrWhite) {
  const auto colour = RunOnEmulatedPc(PcConfig{}, [] {
    ColourMode = true;
    WriteText(ColourTable[14], "Y");
  });
  // The same table entry gives 0x0E with colour and 0x0F after UseMonoColours.
  EXPECT_EQ(colour.Attr(1, 1), 0x0E);
  const auto mono = RunOnEmulatedPc(PcConfig{}, [] {
    UseMonoColours();
    WriteText(ColourTable[14], "Y");
  });
  EXPECT_EQ(mono.Attr(1, 1), 0x0F);
}

TEST(ConsoleOutput, ClearScreenUsesTheStartAttribute) {
  PcConfig config;
  config.cursor_column = 30;
  config.cursor_row = 12;
  const auto run = RunOnEmulatedPc(config, [] {
    platform::WriteConsole("old text");
    StartAttr = 0x17;
    // Old text and a current attribute of 0x4E are set first, so the checks show that ClearScreen
    // uses StartAttr instead. The cell at the old cursor position and the last cell both become
    // blank 0x20 in 0x17, and the cursor goes home.
    platform::SetTextAttr(0x4E);
    ClearScreen();
  });
  EXPECT_EQ(run.CursorColumn(), 1);
  EXPECT_EQ(run.CursorRow(), 1);
  EXPECT_EQ(run.TextAttr(), 0x17);
  EXPECT_EQ(run.Cell(30, 12), 0x1720);
  EXPECT_EQ(run.Cell(80, 25), 0x1720);
}

}  // namespace
}  // namespace tamrik
