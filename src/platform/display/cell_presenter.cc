// The one presenter of the displays of cells: it keeps what the display
// shows, draws only the parts of lines that changed, each on the line where
// RowsBelow puts its row, and moves a row below everything once its line is
// out of the display's reach. Lines are only ever added at the bottom, so
// what the display showed before the run stays as it was.
#include "platform/display/cell_presenter.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/display/rows_below.h"

namespace tamrik::display {

// The cells and the cursor are read straight from the emulated PC's memory.
using namespace emulated;

namespace {

class CellPresenter final : public Presenter, private ScreenMirror, private RowsBelow {
 public:
  CellPresenter(std::unique_ptr<CellDisplay> display, const Glyphs& glyphs, const PcState& pc)
      : ScreenMirror(pc, platform::MakeWord(display->BlankAttribute(), ' ')),
        RowsBelow(display->Columns()),
        display_(std::move(display)),
        glyphs_(glyphs),
        cursor_hidden_(display_->CursorHiddenAtStart()) {
    // The screen's top row goes on line 0, a fresh line.
    display_->AddBlankLine(0);
    display_->Flush();
  }

  void BeforeLineFeed(const PcState& pc) override {
    if (ReadByte(pc, kBiosDataSegment, kBdaCursorRow) + 1u != rows_) return;
    Sync(pc);
    ScrolledUp();
    MirrorScrolledUp();
  }

  void ScreenCleared(const PcState&) override {
    // A cleared screen starts below whatever this run has shown; the
    // display itself is never cleared.
    if (ClearingMovesBelow()) {
      DrawBelow(0);
    } else {
      ForgetFrom(0);
    }
  }

  void Bell() override {
    display_->Bell();
    display_->Flush();
  }

  void Sync(const PcState& pc) override {
    for (unsigned row = 0; row < rows_; ++row) {
      if (OutOfReach(row, [&](unsigned column) { return Changed(pc, row, column); })) {
        DrawBelow(row);
      }
      DrawChanges(pc, row);
    }
    const bool hidden = (ReadByte(pc, kBiosDataSegment, kBdaCursorStart) & kCursorHidden) != 0;
    if (hidden != cursor_hidden_) {
      display_->ShowCursor(!hidden);
      cursor_hidden_ = hidden;
    }
    const Place cursor = CursorPlace(pc);
    if (Reachable(cursor.line)) MoveTo(cursor);
    display_->Flush();
  }

  void Finish(const PcState& pc) override {
    Sync(pc);
    MoveTo(PromptPlace(pc));
    display_->Release();
    display_->Flush();
  }

 private:
  bool Reachable(long line) const override {
    return line >= floor_ && line >= display_->FirstReachableLine(lowest_);
  }

  bool Changed(const PcState& pc, unsigned row, unsigned column) {
    return Cell(pc, row, column) != Shown(row, column);
  }

  void DrawBelow(unsigned row) {
    MoveBelow(row);
    ForgetFrom(row);
  }

  // Adds the display's lines down to `line`.
  void Reach(long line) {
    while (lowest_ < line) display_->AddBlankLine(++lowest_);
  }

  void MoveTo(Place place) {
    Reach(place.line);
    display_->MoveCursor(place.line, place.column);
  }

  // Draws the changes of `row`: on each display line that it takes, its
  // cells from the first that changed to the last, in one piece, so that a
  // display writes a line's text whole rather than word by word.
  void DrawChanges(const PcState& pc, unsigned row) {
    for (unsigned from = 0; from < kScreenColumns; from += width_) {
      const unsigned to = std::min(from + width_, kScreenColumns);
      unsigned first = from;
      while (first < to && !Changed(pc, row, first)) ++first;
      if (first == to) continue;
      unsigned end = to;
      while (!Changed(pc, row, end - 1)) --end;
      run_.clear();
      bool content = false;
      for (unsigned column = first; column < end; ++column) {
        const std::uint16_t cell = Cell(pc, row, column);
        run_.push_back({glyphs_[platform::LowByte(cell)], platform::HighByte(cell)});
        content = content || cell != blank_;
        Shown(row, column) = cell;
      }
      const Place start = PlaceOf(row, first);
      Reach(start.line);
      display_->PutCells(start.line, start.column, run_);
      if (content) last_content_ = std::max(last_content_, start.line);
    }
  }

  std::unique_ptr<CellDisplay> display_;
  Glyphs glyphs_;
  bool cursor_hidden_;      // as the display shows its cursor
  std::vector<Glyph> run_;  // the cells of one PutCells
};

}  // namespace

std::unique_ptr<Presenter> MakeCellPresenter(std::unique_ptr<CellDisplay> display,
                                             const Glyphs& glyphs, const PcState& pc) {
  return std::make_unique<CellPresenter>(std::move(display), glyphs, pc);
}

}  // namespace tamrik::display
