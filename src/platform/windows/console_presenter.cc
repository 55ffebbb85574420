// The screen on the Windows console, through its cell API: each emulated
// cell becomes a console cell with the same attribute byte (the console
// numbers its sixteen colours as the PC does, with bit 7 for a bright
// background) and the character that the PC's code page 437 font shows.
//
// As on a host terminal, the screen hangs below what the console showed
// before: its top row starts on the cursor's line when the cursor is at the
// line's start, else on the next line, and lines are only ever added below.
// Lines are the console buffer's, from 0 at its top; where each row goes is
// RowsBelow's. A line below the buffer's last is reached by scrolling the
// buffer's content up, as output at the bottom of a console does; a line
// scrolled out at the top can no longer be reached.
#include "platform/windows/console_presenter.h"

#include <algorithm>
#include <vector>

#include "platform/display/rows_below.h"
#include "platform/emulated/code_page_437.h"
#include "platform/emulated/runtime.h"
#include "platform/windows/state.h"

namespace tamrik::windows {

namespace {

using emulated::CellOffset;
using emulated::kScreenColumns;
using emulated::PcState;

CONSOLE_SCREEN_BUFFER_INFO BufferInfo(HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(output, &info);
  return info;
}

class ConsolePresenter final : public emulated::Presenter,
                               private display::ScreenMirror,
                               private display::RowsBelow {
 public:
  ConsolePresenter(HANDLE output, const PcState& pc)
      : ConsolePresenter(output, pc, BufferInfo(output)) {}

  ConsolePresenter(HANDLE output, const PcState& pc, const CONSOLE_SCREEN_BUFFER_INFO& info)
      : ScreenMirror(nullptr, pc,
                     platform::MakeWord(static_cast<std::uint8_t>(info.wAttributes), ' ')),
        RowsBelow(static_cast<unsigned>(std::max<SHORT>(info.dwSize.X, 1))),
        output_(output) {
    buffer_columns_ = std::max<long>(info.dwSize.X, 1);
    buffer_lines_ = std::max<long>(info.dwSize.Y, 1);
    base_ = info.dwCursorPosition.Y + (info.dwCursorPosition.X != 0 ? 1 : 0);
    floor_ = base_;
    lowest_ = base_ - 1;
    last_content_ = base_ - 1;
    GetConsoleCursorInfo(output_, &start_cursor_);
    cursor_hidden_ = !start_cursor_.bVisible;
  }

  void BeforeLineFeed(const PcState& pc) override {
    if (emulated::ReadByte(pc, emulated::kBiosDataSegment, emulated::kBdaCursorRow) + 1u != rows_) {
      return;
    }
    Sync(pc);
    ScrolledUp();
    MirrorScrolledUp();
  }

  void ScreenCleared(const PcState&) override {
    // A cleared screen starts below whatever this run has shown; the
    // console is never cleared.
    if (ClearingMovesBelow()) {
      DrawBelow(0);
    } else {
      ForgetFrom(0);
    }
  }

  void Bell() override { Beep(800, 100); }

  void Sync(const PcState& pc) override {
    for (unsigned row = 0; row < rows_; ++row) {
      const auto changed = [&](unsigned column) {
        return Cell(pc, row, column) != Shown(row, column);
      };
      if (OutOfReach(row, changed)) DrawBelow(row);
      for (unsigned part = 0; part < lines_per_row_; ++part) DrawPart(pc, row, part);
    }
    const bool hidden =
        (emulated::ReadByte(pc, emulated::kBiosDataSegment, emulated::kBdaCursorStart) &
         emulated::kCursorHidden) != 0;
    if (hidden != cursor_hidden_) {
      CONSOLE_CURSOR_INFO cursor = start_cursor_;
      cursor.bVisible = hidden ? FALSE : TRUE;
      SetConsoleCursorInfo(output_, &cursor);
      cursor_hidden_ = hidden;
    }
    const Place cursor = CursorPlace(pc);
    if (Reachable(cursor.line)) GoTo(cursor);
  }

  void Finish(const PcState& pc) override {
    Sync(pc);
    GoTo(PromptPlace(pc));
    SetConsoleCursorInfo(output_, &start_cursor_);
  }

 private:
  // Lines above floor_ hold what the console showed before, or rows given
  // up by MoveBelow; lines scrolled out at the top are gone.
  bool Reachable(long line) const override { return line >= floor_ && line >= 0; }

  void DrawBelow(unsigned row) {
    MoveBelow(row);
    ForgetFrom(row);
  }

  // Makes `line` a line of this run's, blank in the console's colours when
  // it is new, scrolling the buffer's content up when it lies below the
  // buffer's end; gives the line's number after any scrolling.
  long Claim(long line) {
    if (line >= buffer_lines_) {
      const long scroll = line - (buffer_lines_ - 1);
      if (scroll < buffer_lines_) {
        const SMALL_RECT moved = {0, static_cast<SHORT>(scroll),
                                  static_cast<SHORT>(buffer_columns_ - 1),
                                  static_cast<SHORT>(buffer_lines_ - 1)};
        CHAR_INFO fill{};
        fill.Char.UnicodeChar = L' ';
        fill.Attributes = platform::HighByte(blank_);
        ScrollConsoleScreenBufferW(output_, &moved, nullptr, COORD{0, 0}, &fill);
      }
      base_ -= scroll;
      floor_ -= scroll;
      lowest_ -= scroll;
      last_content_ -= scroll;
      line -= scroll;
    }
    lowest_ = std::max(lowest_, -1L);
    for (; lowest_ < line; ++lowest_) {
      const COORD start{0, static_cast<SHORT>(lowest_ + 1)};
      DWORD done = 0;
      const auto count = static_cast<DWORD>(buffer_columns_);
      FillConsoleOutputCharacterW(output_, L' ', count, start, &done);
      FillConsoleOutputAttribute(output_, platform::HighByte(blank_), count, start, &done);
    }
    return line;
  }

  // Draws the part of `row` that goes on its console line number `part`,
  // when any cell of it changed.
  void DrawPart(const PcState& pc, unsigned row, unsigned part) {
    const unsigned from = part * width_;
    const unsigned to = std::min(from + width_, kScreenColumns);
    bool changed = false;
    for (unsigned column = from; column < to; ++column) {
      changed = changed || Cell(pc, row, column) != Shown(row, column);
    }
    if (!changed) return;
    const long line = Claim(PlaceOf(row, from).line);
    std::vector<CHAR_INFO> cells(to - from);
    for (unsigned column = from; column < to; ++column) {
      const std::uint16_t cell = Cell(pc, row, column);
      CHAR_INFO& shown = cells[column - from];
      shown.Char.UnicodeChar =
          static_cast<WCHAR>(emulated::ScreenCharacter(platform::LowByte(cell)));
      shown.Attributes = platform::HighByte(cell);
      Shown(row, column) = cell;
      if (cell != blank_) last_content_ = std::max(last_content_, line);
    }
    const COORD size{static_cast<SHORT>(to - from), 1};
    SMALL_RECT area{0, static_cast<SHORT>(line), static_cast<SHORT>(to - from - 1),
                    static_cast<SHORT>(line)};
    WriteConsoleOutputW(output_, cells.data(), size, COORD{0, 0}, &area);
  }

  void GoTo(Place place) {
    const long line = Claim(place.line);
    SetConsoleCursorPosition(output_,
                             COORD{static_cast<SHORT>(place.column), static_cast<SHORT>(line)});
  }

  HANDLE output_;
  long buffer_columns_ = 80;
  long buffer_lines_ = 25;
  CONSOLE_CURSOR_INFO start_cursor_{};
  bool cursor_hidden_ = false;
};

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

std::unique_ptr<emulated::Presenter> MakeConsolePresenter(HANDLE output, const PcState& pc) {
  return std::make_unique<ConsolePresenter>(output, pc);
}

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
  return MakeConsolePresenter(state.console_output, pc);
}

}  // namespace tamrik::windows
