// The screen on the Windows console, through its cell API: each emulated
// cell becomes a console cell with the same attribute byte (the console
// numbers its sixteen colours as the PC does, with bit 7 for a bright
// background) and the character that its byte is in the console's code
// page, as a PC with that code page's font would show it.
//
// As on a host terminal, the screen hangs below what the console showed
// before: its top row starts on the cursor's line when the cursor is at the
// line's start, else on the next line, and lines are only ever added below.
// A line below the buffer's last is reached by scrolling the buffer's
// content up, as output at the bottom of a console does; a line scrolled out
// at the top can no longer be reached.
#include "platform/windows/console_presenter.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/display/cell_presenter.h"
#include "platform/emulated/runtime.h"
#include "platform/windows/command_line.h"
#include "platform/windows/state.h"
#include "platform/windows/win32.h"

namespace tamrik::windows {

namespace {

using emulated::PcState;

class ConsoleDisplay final : public display::CellDisplay {
 public:
  explicit ConsoleDisplay(HANDLE output) : output_(output) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(output_, &info);
    columns_ = static_cast<unsigned>(std::max<SHORT>(info.dwSize.X, 1));
    buffer_lines_ = std::max<long>(info.dwSize.Y, 1);
    blank_attribute_ = static_cast<std::uint8_t>(info.wAttributes);
    origin_ = info.dwCursorPosition.Y + (info.dwCursorPosition.X != 0 ? 1 : 0);
    GetConsoleCursorInfo(output_, &start_cursor_);
  }

  unsigned Columns() const override { return columns_; }
  std::uint8_t BlankAttribute() const override { return blank_attribute_; }
  bool CursorHiddenAtStart() const override { return !start_cursor_.bVisible; }
  // The lines scrolled out at the buffer's top are gone.
  long FirstReachableLine(long) const override { return -origin_; }

  void AddBlankLine(long line) override {
    if (origin_ + line >= buffer_lines_) {
      if (buffer_lines_ > 1) {
        const SMALL_RECT moved = {0, 1, static_cast<SHORT>(columns_ - 1),
                                  static_cast<SHORT>(buffer_lines_ - 1)};
        CHAR_INFO fill{};
        fill.Char.UnicodeChar = L' ';
        fill.Attributes = blank_attribute_;
        ScrollConsoleScreenBufferW(output_, &moved, nullptr, COORD{0, 0}, &fill);
      }
      --origin_;
    }
    const COORD start{0, BufferLine(line)};
    DWORD done = 0;
    FillConsoleOutputCharacterW(output_, L' ', columns_, start, &done);
    FillConsoleOutputAttribute(output_, blank_attribute_, columns_, start, &done);
  }

  void PutCells(long line, unsigned column, std::span<const display::Glyph> glyphs) override {
    cells_.resize(glyphs.size());
    for (std::size_t at = 0; at < glyphs.size(); ++at) {
      cells_[at].Char.UnicodeChar = static_cast<WCHAR>(glyphs[at].character);
      cells_[at].Attributes = glyphs[at].attribute;
    }
    const auto count = static_cast<SHORT>(glyphs.size());
    const auto left = static_cast<SHORT>(column);
    SMALL_RECT area{left, BufferLine(line), static_cast<SHORT>(left + count - 1), BufferLine(line)};
    WriteConsoleOutputW(output_, cells_.data(), COORD{count, 1}, COORD{0, 0}, &area);
  }

  void MoveCursor(long line, unsigned column) override {
    SetConsoleCursorPosition(output_, COORD{static_cast<SHORT>(column), BufferLine(line)});
  }

  void ShowCursor(bool shown) override {
    CONSOLE_CURSOR_INFO cursor = start_cursor_;
    cursor.bVisible = shown ? TRUE : FALSE;
    SetConsoleCursorInfo(output_, &cursor);
  }

  void Bell() override { Beep(800, 100); }
  // Every call has already reached the console.
  void Flush() override {}
  void Release() override { SetConsoleCursorInfo(output_, &start_cursor_); }

 private:
  SHORT BufferLine(long line) const { return static_cast<SHORT>(origin_ + line); }

  HANDLE output_;
  unsigned columns_;
  long buffer_lines_;
  std::uint8_t blank_attribute_;
  long origin_;  // the buffer line of line 0, less as the buffer scrolls
  CONSOLE_CURSOR_INFO start_cursor_{};
  std::vector<CHAR_INFO> cells_;  // the cells of one PutCells
};

// What the cells' bytes show as on the console: the characters of its code
// page. In a code page of several bytes a character the parameters may hold
// only ASCII (see UsableCharacters), so a byte above 7Fh on the screen is one
// of the program's own, in code page 437: a single byte there is drawn as
// code page 437 draws it.
display::Glyphs ConsoleGlyphs(unsigned code_page) {
  if (!SingleByte(code_page)) return display::CodePage437Glyphs();
  std::array<char32_t, 128> upper{};
  for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
    const char code = static_cast<char>(byte);
    wchar_t character = 0;
    if (MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, &code, 1, &character, 1) == 1) {
      upper[byte - 0x80] = character;
    }
  }
  return display::CodePageGlyphs(upper);
}

display::ByteSink WriterTo(HANDLE handle) {
  return [handle](std::string_view bytes) {
    DWORD written = 0;
    WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  };
}

// The screen's bytes already are the code page's, which TYPE and other
// programs read from a file.
std::string CodePageRow(std::string_view row) {
  return std::string(row);
}

}  // namespace

bool WindowsPresenter::ShowsStandardOutput(const PcState& pc) {
  DWORD mode = 0;
  if (!GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode)) return false;
  if (!opened_) {
    for_standard_output_ = true;
    Opened(pc);
  }
  return Windows().console_shown;
}

std::unique_ptr<emulated::Presenter> WindowsPresenter::Open(const PcState& pc) {
  opened_ = true;
  State& state = Windows();
  // An answer (help, version) belongs on standard output, a failure on
  // standard error; either is drawn on the console only when its handle is
  // the console.
  const bool output = emulated::Emulated().answer || for_standard_output_;
  const HANDLE handle = GetStdHandle(output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (state.console_output == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) {
    return display::MakePlainPresenter(WriterTo(handle), pc, {CodePageRow, "\r\n"});
  }
  state.console_shown = true;
  return display::MakeCellPresenter(std::make_unique<ConsoleDisplay>(state.console_output),
                                    ConsoleGlyphs(state.code_page), pc);
}

}  // namespace tamrik::windows
