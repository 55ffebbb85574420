// The presenter of every display that shows the emulated screen cell by cell
// below what it showed before the run: a terminal, the Windows console. How
// the screen's rows land there and which cells need drawing is decided here
// once (what the display shows now, where each row goes, when a row has to
// move below everything, where the shell's prompt comes next); a display
// only does what it is told through CellDisplay.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/display/glyphs.h"
#include "platform/display/presenter.h"

namespace tamrik::display {

// A cell as a display draws it: its character and its PC attribute byte.
struct Glyph {
  char32_t character;
  std::uint8_t attribute;
};

// One kind of display, as the presenter drives it. Its lines count from 0,
// the line where this run's output starts, downward; the presenter adds
// them one by one at the bottom and only then puts cells on them or moves
// the cursor there.
class CellDisplay {
 public:
  virtual ~CellDisplay() = default;

  // Its width in columns.
  virtual unsigned Columns() const = 0;
  // The attribute that a blank cell of its own shows in.
  virtual std::uint8_t BlankAttribute() const = 0;
  // Whether its cursor was hidden before the run.
  virtual bool CursorHiddenAtStart() const = 0;
  // The highest line it can still reach while `lowest` is its lowest: above
  // that, lines have scrolled out of its reach.
  virtual long FirstReachableLine(long lowest) const = 0;

  // Adds `line`, the one below its lowest so far, blank in its own colours.
  // Line 0 starts on a fresh line, below whatever the display showed.
  virtual void AddBlankLine(long line) = 0;
  // Draws `glyphs` from `column` of `line` rightward, within that line.
  virtual void PutCells(long line, unsigned column, std::span<const Glyph> glyphs) = 0;
  virtual void MoveCursor(long line, unsigned column) = 0;
  virtual void ShowCursor(bool shown) = 0;
  virtual void Bell() = 0;
  // Sends what it gathered, when it gathers at all.
  virtual void Flush() = 0;
  // Puts back its own colours and the cursor as it was before the run.
  virtual void Release() = 0;
};

// Shows the attached PC's screen on `display`, each byte drawn as `glyphs`
// says.
std::unique_ptr<Presenter> MakeCellPresenter(std::unique_ptr<CellDisplay> display,
                                             const Glyphs& glyphs, const PcState& pc);

}  // namespace tamrik::display
