// The screen on a terminal that understands ANSI escape sequences: changed
// cells are redrawn in place, in colour or, for the black-and-white modes,
// with bold and reverse video only.
#include <algorithm>
#include <string>

#include "platform/host/code_page_437.h"
#include "platform/host/presenter.h"

namespace tamrik::host {

namespace {

// PC palette order (black, blue, green, cyan, red, magenta, brown, grey) to
// ANSI order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr unsigned kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// What a terminal shows after a reset of its attributes and a scroll: blanks
// in its own colours, which is how attribute 07h is shown.
constexpr std::uint16_t kDefaultBlank = 0x0720;

std::string MoveTo(unsigned row, unsigned column) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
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

class AnsiPresenter final : public Presenter, private ScreenMirror {
 public:
  AnsiPresenter(int fd, bool colour, unsigned columns, const PcState& pc)
      : ScreenMirror(fd, pc),
        sequence_(colour ? ColourSequence : MonoSequence),
        columns_(std::min(columns, kColumns)) {}

  void BeforeLineFeed(const PcState& pc) override {
    const unsigned row = ReadByte(pc, kBiosDataSegment, kBdaCursorRow);
    if (row + 1 != rows_) return;
    // Scroll the terminal with the emulated screen, so that what scrolls off
    // the top goes into the terminal's own history.
    Sync(pc);
    out_ += "\x1b[0m" + MoveTo(row, 0) + "\n";
    shown_attribute_ = 0x07;
    cursor_row_ = cursor_column_ = ~0u;
    std::copy(shown_.begin() + kColumns, shown_.end(), shown_.begin());
    std::fill(shown_.end() - kColumns, shown_.end(), kDefaultBlank);
    Flush();
  }

  void ScreenCleared(const PcState&) override {
    // Cleared in the terminal's own colours; the next Sync paints the cells
    // whose attribute is shown otherwise.
    out_ += "\x1b[0m\x1b[2J";
    shown_attribute_ = 0x07;
    cursor_row_ = cursor_column_ = ~0u;
    std::fill(shown_.begin(), shown_.end(), kDefaultBlank);
    Flush();
  }

  void Bell() override {
    out_ += "\a";
    Flush();
  }

  void Sync(const PcState& pc) override {
    int at_row = -1, at_column = -1;  // where the terminal's cursor is after our writes
    for (unsigned row = 0; row < rows_; ++row) {
      for (unsigned column = 0; column < columns_; ++column) {
        const std::uint16_t cell = Cell(pc, row, column);
        std::uint16_t& shown = Shown(row, column);
        if (cell == shown) continue;
        if (at_row != static_cast<int>(row) || at_column != static_cast<int>(column)) {
          out_ += MoveTo(row, column);
        }
        const std::uint8_t attribute = platform::HighByte(cell);
        if (attribute != shown_attribute_) {
          out_ += sequence_(attribute);
          shown_attribute_ = attribute;
        }
        AppendUtf8(out_, platform::LowByte(cell));
        shown = cell;
        at_row = static_cast<int>(row);
        at_column = column + 1 < columns_ ? static_cast<int>(column + 1) : -1;
      }
    }
    const bool hidden = (ReadByte(pc, kBiosDataSegment, kBdaCursorStart) & kCursorHidden) != 0;
    if (hidden != cursor_hidden_) {
      out_ += hidden ? "\x1b[?25l" : "\x1b[?25h";
      cursor_hidden_ = hidden;
    }
    const unsigned cursor_row = ReadByte(pc, kBiosDataSegment, kBdaCursorRow);
    const unsigned cursor_column = ReadByte(pc, kBiosDataSegment, kBdaCursorColumn);
    if (!out_.empty() || cursor_row != cursor_row_ || cursor_column != cursor_column_) {
      out_ += MoveTo(cursor_row, std::min(cursor_column, columns_ - 1));
      cursor_row_ = cursor_row;
      cursor_column_ = cursor_column;
    }
    Flush();
  }

  void Finish(const PcState& pc) override {
    Sync(pc);
    out_ += "\x1b[0m\x1b[?25h";
    Flush();
  }

 private:
  std::string (*sequence_)(std::uint8_t attribute);  // the SGR sequence that shows an attribute
  unsigned columns_;
  int shown_attribute_ = -1;  // the terminal's current SGR state, -1 unknown
  bool cursor_hidden_ = false;
  unsigned cursor_row_ = ~0u, cursor_column_ = ~0u;  // where Sync last put the cursor
};

}  // namespace

std::unique_ptr<Presenter> MakeAnsiPresenter(int fd, bool colour, unsigned columns,
                                             const PcState& pc) {
  return std::make_unique<AnsiPresenter>(fd, colour, columns, pc);
}

}  // namespace tamrik::host
