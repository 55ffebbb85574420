// Mirrors the emulated text screen on a terminal; see presenter.h.
#include "platform/host/presenter.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tamrik::host {

namespace {

constexpr unsigned kColumns = 80;

// Screen cells hold code page 437; terminals take UTF-8.
constexpr char16_t kCodePage437[256] = {
    u' ',      u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC',
    u' ',      u'!',      u'"',      u'#',      u'$',      u'%',      u'&',      u'\'',
    u'(',      u')',      u'*',      u'+',      u',',      u'-',      u'.',      u'/',
    u'0',      u'1',      u'2',      u'3',      u'4',      u'5',      u'6',      u'7',
    u'8',      u'9',      u':',      u';',      u'<',      u'=',      u'>',      u'?',
    u'@',      u'A',      u'B',      u'C',      u'D',      u'E',      u'F',      u'G',
    u'H',      u'I',      u'J',      u'K',      u'L',      u'M',      u'N',      u'O',
    u'P',      u'Q',      u'R',      u'S',      u'T',      u'U',      u'V',      u'W',
    u'X',      u'Y',      u'Z',      u'[',      u'\\',     u']',      u'^',      u'_',
    u'`',      u'a',      u'b',      u'c',      u'd',      u'e',      u'f',      u'g',
    u'h',      u'i',      u'j',      u'k',      u'l',      u'm',      u'n',      u'o',
    u'p',      u'q',      u'r',      u's',      u't',      u'u',      u'v',      u'w',
    u'x',      u'y',      u'z',      u'{',      u'|',      u'}',      u'~',      u'\u2302',
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7',
    u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5',
    u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9',
    u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192',
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',
    u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB',
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556',
    u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510',
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B',
    u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580',
    u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4',
    u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6', u'\u03B5', u'\u2229',
    u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248',
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0',
};

void AppendUtf8(std::string& out, std::uint8_t code) {
  const unsigned point = kCodePage437[code];
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | point >> 6);
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | point >> 12);
    out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

// PC palette order (black, blue, green, cyan, red, magenta, brown, grey) to
// ANSI order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr unsigned kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// What a terminal shows after a reset of its attributes and a scroll: blanks
// in its own colours, which is how attribute 07h is shown.
constexpr std::uint16_t kDefaultBlank = 0x0720;

std::string MoveTo(unsigned row, unsigned column) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

}  // namespace

Presenter::Presenter(int fd, PresenterStyle style, unsigned columns, const PcState& pc)
    : fd_(fd), style_(style), columns_(std::min(columns, kColumns)), rows_(pc.console_rows) {
  shown_.resize(rows_ * kColumns);
  for (unsigned row = 0; row < rows_; ++row) {
    for (unsigned column = 0; column < kColumns; ++column) {
      shown_[row * kColumns + column] = Cell(pc, row, column);
    }
  }
}

std::uint16_t Presenter::Cell(const PcState& pc, unsigned row, unsigned column) const {
  return ReadWord(pc, ScreenSegment(pc), static_cast<std::uint16_t>((row * kColumns + column) * 2));
}

std::string Presenter::AttributeSequence(std::uint8_t attribute) const {
  const unsigned foreground = attribute & 0x0F;
  const unsigned background = attribute >> 4 & 7;
  const bool bright_background = (attribute & 0x80) != 0;
  switch (style_) {
    case PresenterStyle::kPlain:
      return "";
    case PresenterStyle::kMono: {
      std::string sequence = "\x1b[0";
      if (foreground & 8) sequence += ";1";
      if (background != 0) sequence += ";7";
      return sequence + "m";
    }
    case PresenterStyle::kColour:
      break;
  }
  // Light grey on black is the terminal's own colours, so that the usual
  // start-up attribute looks like every other command's output.
  unsigned fg = 39;
  if (foreground != 7) fg = (foreground < 8 ? 30 : 90) + kAnsiColour[foreground & 7];
  unsigned bg = 49;
  if (background != 0 || bright_background) {
    bg = (bright_background ? 100 : 40) + kAnsiColour[background];
  }
  return "\x1b[0;" + std::to_string(fg) + ";" + std::to_string(bg) + "m";
}

void Presenter::Sync(const PcState& pc) {
  if (style_ == PresenterStyle::kPlain) return;  // rows go out at line feeds and at the end
  int at_row = -1, at_column = -1;               // where the terminal's cursor is after our writes
  for (unsigned row = 0; row < rows_; ++row) {
    for (unsigned column = 0; column < columns_; ++column) {
      const std::uint16_t cell = Cell(pc, row, column);
      std::uint16_t& shown = shown_[row * kColumns + column];
      if (cell == shown) continue;
      if (at_row != static_cast<int>(row) || at_column != static_cast<int>(column)) {
        out_ += MoveTo(row, column);
      }
      const std::uint8_t attribute = platform::HighByte(cell);
      if (attribute != shown_attribute_) {
        out_ += AttributeSequence(attribute);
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

void Presenter::BeforeLineFeed(const PcState& pc) {
  const unsigned row = ReadByte(pc, kBiosDataSegment, kBdaCursorRow);
  if (style_ == PresenterStyle::kPlain) {
    EmitRowText(pc, row);
  } else if (row + 1 == rows_) {
    // Scroll the terminal with the emulated screen, so that what scrolls off
    // the top goes into the terminal's own history.
    Sync(pc);
    out_ += "\x1b[0m" + MoveTo(row, 0) + "\n";
    shown_attribute_ = 0x07;
    cursor_row_ = cursor_column_ = ~0u;
  }
  if (row + 1 == rows_) {
    std::copy(shown_.begin() + kColumns, shown_.end(), shown_.begin());
    std::fill(shown_.end() - kColumns, shown_.end(), kDefaultBlank);
  }
  Flush();
}

void Presenter::ScreenCleared(const PcState& pc) {
  if (style_ == PresenterStyle::kPlain) {
    for (unsigned row = 0; row < rows_; ++row) {
      for (unsigned column = 0; column < kColumns; ++column) {
        shown_[row * kColumns + column] = Cell(pc, row, column);
      }
    }
    return;
  }
  // Cleared in the terminal's own colours; the next Sync paints the cells
  // whose attribute is shown otherwise.
  out_ += "\x1b[0m\x1b[2J";
  shown_attribute_ = 0x07;
  cursor_row_ = cursor_column_ = ~0u;
  std::fill(shown_.begin(), shown_.end(), kDefaultBlank);
  Flush();
}

void Presenter::Bell() {
  if (style_ == PresenterStyle::kPlain) return;
  out_ += "\a";
  Flush();
}

void Presenter::Finish(const PcState& pc) {
  if (style_ == PresenterStyle::kPlain) {
    for (unsigned row = 0; row < rows_; ++row) {
      for (unsigned column = 0; column < kColumns; ++column) {
        if (platform::LowByte(Cell(pc, row, column)) !=
            platform::LowByte(shown_[row * kColumns + column])) {
          EmitRowText(pc, row);
          break;
        }
      }
    }
  } else {
    Sync(pc);
    out_ += "\x1b[0m\x1b[?25h";
  }
  Flush();
}

void Presenter::EmitRowText(const PcState& pc, unsigned row) {
  std::string text;
  for (unsigned column = 0; column < kColumns; ++column) {
    const std::uint16_t cell = Cell(pc, row, column);
    AppendUtf8(text, platform::LowByte(cell));
    shown_[row * kColumns + column] = cell;
  }
  text.erase(text.find_last_not_of(' ') + 1);
  out_ += text + "\n";
}

void Presenter::Flush() {
  std::size_t done = 0;
  while (done < out_.size()) {
    const ssize_t written = write(fd_, out_.data() + done, out_.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;  // the terminal is gone; nothing more can be shown
    done += static_cast<std::size_t>(written);
  }
  out_.clear();
}

}  // namespace tamrik::host
