// The screen on a terminal that understands ANSI escape sequences, in colour
// or, for the black-and-white modes, with bold and reverse video only.
//
// Nothing is ever read from the terminal. Asking it where its cursor stands
// would cost a wait on every run, would swallow keys typed ahead, and an
// answer that came late would land in the input of whatever runs next.
// Instead the emulated screen hangs below the terminal's cursor: its top row
// starts on a fresh line there, and every cell is reached by moving relative
// to where this presenter last left the cursor. Lines are only ever added at
// the bottom, by line feeds that scroll the terminal as any output does, so
// what the terminal showed before the run stays as it was, whatever its
// size.
//
// Lines count from 0, the fresh line where the output started; where each
// row goes is RowsBelow's. A line that has scrolled out of the terminal's
// view can no longer be reached.
#include <algorithm>
#include <string>
#include <utility>

#include "platform/display/presenter.h"
#include "platform/display/rows_below.h"
#include "platform/emulated/code_page_437.h"
#include "platform/host/terminal.h"

namespace tamrik::host {

namespace {

using namespace emulated;

// PC palette order (black, blue, green, cyan, red, magenta, brown, grey) to
// ANSI order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr unsigned kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The terminal's column after a write into its last one: the next character
// would wrap, so the presenter always moves explicitly from there.
constexpr unsigned kUnknownColumn = ~0u;

std::string Csi(long count, char command) {
  return "\x1b[" + std::to_string(count) + command;
}

// Light grey on black is the terminal's own colours, so that the usual
// start-up attribute looks like every other command's output.
std::string ColourSequence(std::uint8_t attribute) {
  const unsigned foreground = attribute & 0x0F;
  const unsigned background = attribute >> 4 & 7;
  const bool bright_background = (attribute & 0x80) != 0;
  unsigned fg = 39;
  if (foreground != 7) fg = (foreground < 8 ? 30 : 90) + kAnsiColour[foreground & 7];
  unsigned bg = 49;
  if (background != 0 || bright_background) {
    bg = (bright_background ? 100 : 40) + kAnsiColour[background];
  }
  return "\x1b[0;" + std::to_string(fg) + ";" + std::to_string(bg) + "m";
}

// A monochrome display knows bright text and inverse video, nothing more.
std::string MonoSequence(std::uint8_t attribute) {
  std::string sequence = "\x1b[0";
  if (attribute & 0x08) sequence += ";1";
  if ((attribute >> 4 & 7) != 0) sequence += ";7";
  return sequence + "m";
}

class AnsiPresenter final : public Presenter,
                            private display::ScreenMirror,
                            private display::RowsBelow {
 public:
  AnsiPresenter(display::ByteSink sink, bool colour, unsigned columns, unsigned lines,
                const PcState& pc)
      : ScreenMirror(std::move(sink), pc),
        RowsBelow(columns),
        sequence_(colour ? ColourSequence : MonoSequence),
        terminal_columns_(std::max(columns, 1u)),
        terminal_lines_(std::max(lines, 1u)) {
    // A fresh line without knowing the cursor's column: from the left edge a
    // line's worth of blanks ends at the right edge, without wrapping, and
    // the carriage return goes back to its start; from anywhere else the
    // blanks wrap onto the next line first, so the text before the cursor
    // stays. That line is then erased for the screen's top row.
    out_ += "\x1b[0m" + std::string(terminal_columns_, ' ') + "\r\x1b[K";
    Flush();
  }

  void BeforeLineFeed(const PcState& pc) override {
    if (ReadByte(pc, kBiosDataSegment, kBdaCursorRow) + 1u != rows_) return;
    Sync(pc);
    ScrolledUp();
    MirrorScrolledUp();
  }

  void ScreenCleared(const PcState&) override {
    // A cleared screen starts below whatever this run has shown; the
    // terminal is never cleared.
    if (ClearingMovesBelow()) {
      DrawBelow(0);
    } else {
      ForgetFrom(0);
    }
  }

  void Bell() override {
    out_ += "\a";
    Flush();
  }

  void Sync(const PcState& pc) override {
    for (unsigned row = 0; row < rows_; ++row) {
      if (OutOfReach(
              row, [&](unsigned column) { return Cell(pc, row, column) != Shown(row, column); })) {
        DrawBelow(row);
      }
      for (unsigned column = 0; column < kScreenColumns; ++column) {
        const std::uint16_t cell = Cell(pc, row, column);
        std::uint16_t& shown = Shown(row, column);
        if (cell == shown) continue;
        Put(cell, PlaceOf(row, column));
        shown = cell;
      }
    }
    const bool hidden = (ReadByte(pc, kBiosDataSegment, kBdaCursorStart) & kCursorHidden) != 0;
    if (hidden != cursor_hidden_) {
      out_ += hidden ? "\x1b[?25l" : "\x1b[?25h";
      cursor_hidden_ = hidden;
    }
    const Place cursor = CursorPlace(pc);
    if (Reachable(cursor.line)) GoTo(cursor);
    Flush();
  }

  void Finish(const PcState& pc) override {
    Sync(pc);
    GoTo(PromptPlace(pc));
    out_ += "\x1b[0m\x1b[?25h";
    Flush();
  }

 private:
  // Moving up stops at the terminal's top line, so a line that has scrolled
  // out of view cannot be reached; nor can a line above floor_.
  bool Reachable(long line) const override {
    return line >= floor_ && line > lowest_ - static_cast<long>(terminal_lines_);
  }

  void DrawBelow(unsigned row) {
    MoveBelow(row);
    ForgetFrom(row);
  }

  void GoTo(Place place) {
    if (place.line > lowest_) {
      if (line_ < lowest_) out_ += Csi(lowest_ - line_, 'B');
      // New lines come blank in the terminal's own colours, whatever they
      // held before.
      if (shown_attribute_ != 0x07) {
        out_ += "\x1b[0m";
        shown_attribute_ = 0x07;
      }
      for (; lowest_ < place.line; ++lowest_) out_ += "\r\n\x1b[K";
      column_ = 0;
    } else if (place.line < line_) {
      out_ += Csi(line_ - place.line, 'A');
    } else if (place.line > line_) {
      out_ += Csi(place.line - line_, 'B');
    }
    line_ = place.line;
    if (column_ != place.column) {
      out_ += '\r';
      if (place.column > 0) out_ += Csi(place.column, 'C');
      column_ = place.column;
    }
  }

  void Put(std::uint16_t cell, Place place) {
    GoTo(place);
    const std::uint8_t attribute = platform::HighByte(cell);
    if (attribute != shown_attribute_) {
      out_ += sequence_(attribute);
      shown_attribute_ = attribute;
    }
    AppendUtf8(out_, platform::LowByte(cell));
    column_ = column_ + 1 < terminal_columns_ ? column_ + 1 : kUnknownColumn;
    if (cell != blank_) last_content_ = std::max(last_content_, place.line);
  }

  std::string (*sequence_)(std::uint8_t attribute);  // the SGR sequence that shows an attribute
  unsigned terminal_columns_;
  unsigned terminal_lines_;
  long line_ = 0;  // where the terminal's cursor is
  unsigned column_ = 0;
  // The terminal's SGR state: its own colours after the reset in the constructor.
  std::uint8_t shown_attribute_ = 0x07;
  bool cursor_hidden_ = false;
};

}  // namespace

std::unique_ptr<Presenter> MakeAnsiPresenter(display::ByteSink sink, bool colour, unsigned columns,
                                             unsigned lines, const PcState& pc) {
  return std::make_unique<AnsiPresenter>(std::move(sink), colour, columns, lines, pc);
}

}  // namespace tamrik::host
