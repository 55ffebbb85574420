// The presenter shows the emulated text screen on a real terminal. The
// console tells it where lines feed and the screen clears; after every
// console operation it compares the visible rows of screen memory with what
// it last showed and redraws the cells that changed, so direct screen writes
// show too. Emulated row r is terminal row r: the emulated screen starts with
// the terminal's cursor position and number of rows.
//
// Three styles: colour (ANSI colours, the PC palette mapped onto the
// terminal's 16), mono (bold and reverse video only, for the black-and-white
// modes) and plain (no escape sequences at all: each row is written as text
// when the cursor leaves it by a line feed, and changed rows at the end).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/emulated_pc.h"

namespace tamrik::host {

enum class PresenterStyle : std::uint8_t { kColour, kMono, kPlain };

class Presenter {
 public:
  // Shows on `fd` (not owned), `columns` wide, mirroring the attached PC's
  // visible rows from their present contents on.
  Presenter(int fd, PresenterStyle style, unsigned columns, const PcState& pc);

  // Called by the console with the cursor on the row it is about to leave by
  // a line feed; on the bottom row the screen is about to scroll.
  void BeforeLineFeed(const PcState& pc);
  void ScreenCleared(const PcState& pc);
  void Bell();
  // Brings the terminal up to date with screen memory and the cursor.
  void Sync(const PcState& pc);
  // The last Sync, then the terminal's own colours and a visible cursor.
  void Finish(const PcState& pc);

  // The SGR sequence that shows `attribute` in this style.
  std::string AttributeSequence(std::uint8_t attribute) const;

 private:
  std::uint16_t Cell(const PcState& pc, unsigned row, unsigned column) const;
  void EmitRowText(const PcState& pc, unsigned row);
  void Flush();

  int fd_;
  PresenterStyle style_;
  unsigned columns_;
  unsigned rows_;
  std::vector<std::uint16_t> shown_;  // rows_ x 80 cells as the terminal has them
  int shown_attribute_ = -1;          // the terminal's current SGR state, -1 unknown
  bool cursor_hidden_ = false;
  unsigned cursor_row_ = ~0u, cursor_column_ = ~0u;  // where Sync last put the cursor
  std::string out_;
};

}  // namespace tamrik::host
