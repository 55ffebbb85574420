// Where the emulated screen's rows stand on a real display (a terminal, a
// console window) that shows them below what it showed before the run. The
// display's lines count from a base that the display chooses; emulated row
// r, column c is on line base_ + r * lines_per_row_ + c / width_, at column
// c % width_, so a display narrower than 80 columns shows each row on as many
// lines as it needs and every character stays readable. Lines are only ever
// added below. A line the display can no longer reach (scrolled out of view,
// or above floor_) is given up: a row there that changes is drawn again below
// everything (MoveBelow).
#pragma once

#include <algorithm>

#include "platform/emulated/emulated_pc.h"

namespace tamrik::display {

class RowsBelow {
 public:
  struct Place {
    long line;
    unsigned column;
  };

 protected:
  // `width`: the display's columns, of which a row uses at most 80.
  explicit RowsBelow(unsigned width)
      : width_(std::clamp(width, 1u, emulated::kScreenColumns)),
        lines_per_row_((emulated::kScreenColumns + width_ - 1) / width_) {}
  virtual ~RowsBelow() = default;

  // Whether the display can still move to `line`.
  virtual bool Reachable(long line) const = 0;

  Place PlaceOf(unsigned row, unsigned column) const {
    return {base_ + static_cast<long>(row * lines_per_row_ + column / width_), column % width_};
  }

  Place CursorPlace(const emulated::PcState& pc) const {
    const unsigned row =
        emulated::ReadByte(pc, emulated::kBiosDataSegment, emulated::kBdaCursorRow);
    const unsigned column =
        emulated::ReadByte(pc, emulated::kBiosDataSegment, emulated::kBdaCursorColumn);
    return PlaceOf(row, std::min(column, emulated::kScreenColumns - 1));
  }

  // The emulated screen scrolled up a row: its rows move down the display by
  // a row's lines, and the top row stays behind above them.
  void ScrolledUp() { base_ += static_cast<long>(lines_per_row_); }

  // Whether a cleared screen must start below what this run has shown, since
  // the display itself is never cleared.
  bool ClearingMovesBelow() const { return last_content_ >= floor_; }

  // Puts `row` on fresh lines below everything, with the rows under it after
  // it. The rows above it now stand for lines that hold other output, so they
  // are out of reach too, and one of them that changes moves below in turn.
  // The caller forgets what it showed of `row` and the rows below.
  void MoveBelow(unsigned row) {
    base_ = lowest_ + 1 - static_cast<long>(row * lines_per_row_);
    floor_ = lowest_ + 1;
  }

  // Whether a cell of `row` for which `changed(column)` holds lies out of reach.
  template <typename Changed>
  bool OutOfReach(unsigned row, Changed changed) const {
    for (unsigned column = 0; column < emulated::kScreenColumns; ++column) {
      if (changed(column) && !Reachable(PlaceOf(row, column).line)) return true;
    }
    return false;
  }

  // Where the shell's prompt comes next: at the cursor when that is the start
  // of a line below everything shown, as after a line end; else at the start
  // of the line below it all.
  Place PromptPlace(const emulated::PcState& pc) const {
    const bool at_row_start =
        emulated::ReadByte(pc, emulated::kBiosDataSegment, emulated::kBdaCursorColumn) == 0;
    Place prompt = CursorPlace(pc);
    if (!at_row_start || prompt.line <= last_content_ || !Reachable(prompt.line)) {
      prompt = {std::max(prompt.line, last_content_) + 1, 0};
      if (!Reachable(prompt.line)) prompt.line = lowest_ + 1;
    }
    return prompt;
  }

  unsigned width_;          // display columns that a row uses: at most 80
  unsigned lines_per_row_;  // display lines that a row takes
  long base_ = 0;           // the line of row 0
  long floor_ = 0;          // the highest line that rows may be drawn on
  long lowest_ = 0;         // the lowest line this run has reached
  long last_content_ = -1;  // the lowest line with anything but a blank
};

}  // namespace tamrik::display
