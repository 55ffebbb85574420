// The presenter that the terminal and the Windows console share, on a
// display that keeps what it is told in a grid: where rows land on a display
// narrower than a row, and a row whose line is out of the display's reach
// drawn again below everything. The grid also holds the presenter to its
// side of the bargain: lines added in order, cells only within the width and
// on lines that exist and are still in reach.
#include "platform/display/cell_presenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/emulated/runtime.h"
#include "support/emulated_run.h"

namespace tamrik {
namespace {

class GridDisplay final : public display::CellDisplay {
 public:
  // `height`: the lines the display can reach up from its lowest.
  GridDisplay(unsigned columns, unsigned height) : columns_(columns), height_(height) {}

  std::string Line(long line) const {
    std::string text;
    for (const char32_t c : lines_.at(static_cast<std::size_t>(line))) display::AppendUtf8(text, c);
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  long Lines() const { return static_cast<long>(lines_.size()); }
  long CursorLine() const { return cursor_line_; }
  unsigned CursorColumn() const { return cursor_column_; }

  unsigned Columns() const override { return columns_; }
  std::uint8_t BlankAttribute() const override { return 0x07; }
  bool CursorHiddenAtStart() const override { return false; }
  long FirstReachableLine(long lowest) const override {
    return lowest - static_cast<long>(height_) + 1;
  }

  void AddBlankLine(long line) override {
    EXPECT_EQ(line, Lines()) << "lines come one by one at the bottom";
    lines_.emplace_back(columns_, U' ');
  }
  void PutCells(long line, unsigned column, std::span<const display::Glyph> glyphs) override {
    ExpectInReach(line);
    ASSERT_LE(column + glyphs.size(), columns_) << "cells past the right edge";
    for (const display::Glyph& glyph : glyphs) {
      lines_[static_cast<std::size_t>(line)][column++] = glyph.character;
    }
  }
  void MoveCursor(long line, unsigned column) override {
    ExpectInReach(line);
    cursor_line_ = line;
    cursor_column_ = column;
  }
  void ShowCursor(bool) override {}
  void Bell() override {}
  void Flush() override {}
  void Release() override {}

 private:
  void ExpectInReach(long line) const {
    EXPECT_LT(line, Lines()) << "a line that was never added";
    EXPECT_GE(line, FirstReachableLine(Lines() - 1)) << "a line out of reach";
  }

  unsigned columns_, height_;
  std::vector<std::u32string> lines_;
  long cursor_line_ = 0;
  unsigned cursor_column_ = 0;
};

// The attached PC's screen shown on a grid from now until the end of scope.
struct ShownOnGrid {
  ShownOnGrid(unsigned columns, unsigned height) {
    auto owned = std::make_unique<GridDisplay>(columns, height);
    grid = owned.get();
    presenter =
        display::MakeCellPresenter(std::move(owned), display::CodePage437Glyphs(), emulated::Pc());
    emulated::Emulated().presenter = presenter.get();
  }
  ~ShownOnGrid() { emulated::Emulated().presenter = nullptr; }
  // As the end of a run does.
  void Finish() { presenter->Finish(emulated::Pc()); }

  GridDisplay* grid;
  std::unique_ptr<emulated::Presenter> presenter;
};

void Write(const std::string& text) {
  platform::WriteConsole(TextView(text.data(), static_cast<unsigned>(text.size())));
}

TEST(CellPresenter, RowWiderThanTheDisplayTakesAsManyLinesAsItNeeds) {
  const host::RunResult run = host::RunOnEmulatedPc({}, [] {
    ShownOnGrid shown(50, 25);
    Write(std::string(50, 'a') + std::string(10, 'b'));
    platform::WriteConsoleLineEnd();
    Write("next");
    shown.Finish();
    const GridDisplay& grid = *shown.grid;
    EXPECT_EQ(grid.Line(0), std::string(50, 'a'));
    EXPECT_EQ(grid.Line(1), std::string(10, 'b'));
    EXPECT_EQ(grid.Line(2), "next") << "row 1 starts below both lines of row 0";
    // The prompt comes on a fresh line below the text.
    EXPECT_EQ(grid.CursorLine(), 3);
    EXPECT_EQ(grid.CursorColumn(), 0u);
  });
  EXPECT_EQ(run.exit_code, 0);
}

// A display of five lines: once the cursor is ten rows down, row 0's line is
// out of reach, and a change to row 0 draws the screen again from there,
// below everything, leaving the lines above as they were.
TEST(CellPresenter, RowOutOfReachIsDrawnAgainBelowEverything) {
  const host::RunResult run = host::RunOnEmulatedPc({}, [] {
    ShownOnGrid shown(80, 5);
    Write("first");
    for (int row = 1; row <= 10; ++row) platform::WriteConsoleLineEnd();
    Write("later");
    platform::MoveCursor(1, 1);
    Write("FIRST");
    shown.Finish();
    const GridDisplay& grid = *shown.grid;
    EXPECT_EQ(grid.Line(0), "first");
    EXPECT_EQ(grid.Line(10), "later");
    EXPECT_EQ(grid.Line(11), "FIRST");
    for (long line = 12; line < 21; ++line) EXPECT_EQ(grid.Line(line), "") << line;
    EXPECT_EQ(grid.Line(21), "later");
    EXPECT_EQ(grid.CursorLine(), 22);
    EXPECT_EQ(grid.Lines(), 23);
  });
  EXPECT_EQ(run.exit_code, 0);
}

}  // namespace
}  // namespace tamrik
