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
// Lines count from 0, the fresh line where the output started; which cells
// go where is the cell presenter's. A line that has scrolled out of the
// terminal's view can no longer be reached.
#include <algorithm>
#include <string>
#include <utility>

#include "platform/display/cell_presenter.h"
#include "platform/host/terminal.h"

namespace tamrik::host {

namespace {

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

class AnsiDisplay final : public display::CellDisplay {
 public:
  AnsiDisplay(display::ByteSink sink, bool colour, unsigned columns, unsigned lines)
      : sink_(std::move(sink)),
        sequence_(colour ? ColourSequence : MonoSequence),
        columns_(std::max(columns, 1u)),
        lines_(std::max(lines, 1u)) {}

  unsigned Columns() const override { return columns_; }
  // The blank of the start-up screen, which shows in the terminal's own colours.
  std::uint8_t BlankAttribute() const override { return 0x07; }
  // Nothing is read from the terminal; its cursor is taken to be shown.
  bool CursorHiddenAtStart() const override { return false; }
  // Moving up stops at the terminal's top line.
  long FirstReachableLine(long lowest) const override {
    return lowest - static_cast<long>(lines_) + 1;
  }

  void AddBlankLine(long line) override {
    if (line == 0) {
      // A fresh line without knowing the cursor's column: from the left edge
      // a line's worth of blanks ends at the right edge, without wrapping,
      // and the carriage return goes back to its start; from anywhere else
      // the blanks wrap onto the next line first, so the text before the
      // cursor stays. That line is then erased for the screen's top row.
      out_ += "\x1b[0m" + std::string(columns_, ' ') + "\r\x1b[K";
    } else {
      if (line_ < line - 1) out_ += Csi(line - 1 - line_, 'B');
      // New lines come blank in the terminal's own colours, whatever they
      // held before.
      if (shown_attribute_ != 0x07) {
        out_ += "\x1b[0m";
        shown_attribute_ = 0x07;
      }
      out_ += "\r\n\x1b[K";
    }
    line_ = line;
    column_ = 0;
  }

  void PutCells(long line, unsigned column, std::span<const display::Glyph> glyphs) override {
    MoveCursor(line, column);
    for (const display::Glyph& glyph : glyphs) {
      if (glyph.attribute != shown_attribute_) {
        out_ += sequence_(glyph.attribute);
        shown_attribute_ = glyph.attribute;
      }
      display::AppendUtf8(out_, glyph.character);
      column_ = column_ + 1 < columns_ ? column_ + 1 : kUnknownColumn;
    }
  }

  void MoveCursor(long line, unsigned column) override {
    if (line < line_) {
      out_ += Csi(line_ - line, 'A');
    } else if (line > line_) {
      out_ += Csi(line - line_, 'B');
    }
    line_ = line;
    if (column_ != column) {
      out_ += '\r';
      if (column > 0) out_ += Csi(column, 'C');
      column_ = column;
    }
  }

  void ShowCursor(bool shown) override { out_ += shown ? "\x1b[?25h" : "\x1b[?25l"; }
  void Bell() override { out_ += "\a"; }

  void Flush() override {
    if (!out_.empty()) sink_(out_);
    out_.clear();
  }

  void Release() override { out_ += "\x1b[0m\x1b[?25h"; }

 private:
  display::ByteSink sink_;
  std::string (*sequence_)(std::uint8_t attribute);  // the SGR sequence that shows an attribute
  unsigned columns_;
  unsigned lines_;
  std::string out_;  // gathered into one write
  long line_ = 0;    // where the terminal's cursor is
  unsigned column_ = 0;
  // The terminal's SGR state: its own colours after the reset of line 0.
  std::uint8_t shown_attribute_ = 0x07;
};

}  // namespace

std::unique_ptr<Presenter> MakeAnsiPresenter(display::ByteSink sink, bool colour, unsigned columns,
                                             unsigned lines, const PcState& pc) {
  return display::MakeCellPresenter(
      std::make_unique<AnsiDisplay>(std::move(sink), colour, columns, lines),
      display::CodePage437Glyphs(), pc);
}

}  // namespace tamrik::host
