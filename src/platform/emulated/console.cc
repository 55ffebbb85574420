// The console on the emulated PC, working as a PC BIOS and run-time do: text
// goes into screen memory at the cursor (kept in the BIOS data area) in the
// current attribute, wraps after column 80 and scrolls at the bottom row. The
// presenter, when there is one, mirrors each operation wherever the target
// shows the screen. Key waits, tones and pauses are the target's own.
//
// In written text, carriage return, line feed, backspace and bell act as
// they do on a DOS console; every other character is put on the screen.
#include "platform/console.h"

#include "platform/emulated/console.h"
#include "platform/emulated/runtime.h"
#include "platform/emulated/stop_request.h"
#include "platform/text_attribute.h"

namespace tamrik::emulated {

namespace {

unsigned Column() {
  return ReadByte(Pc(), kBiosDataSegment, kBdaCursorColumn);
}
unsigned Row() {
  return ReadByte(Pc(), kBiosDataSegment, kBdaCursorRow);
}

void SetCursor(unsigned column, unsigned row) {
  StoreByte(Pc(), kBiosDataSegment, kBdaCursorColumn, static_cast<std::uint8_t>(column));
  StoreByte(Pc(), kBiosDataSegment, kBdaCursorRow, static_cast<std::uint8_t>(row));
}

void Fill(unsigned from_cell, unsigned to_cell, std::uint8_t attribute) {
  const std::uint16_t blank = platform::MakeWord(attribute, ' ');
  for (unsigned cell = from_cell; cell < to_cell; ++cell) {
    StoreWord(Pc(), ScreenSegment(Pc()), CellOffset(0, cell), blank);
  }
}

void LineFeed() {
  if (Emulated().presenter != nullptr) Emulated().presenter->BeforeLineFeed(Pc());
  const unsigned rows = Pc().console_rows;
  if (Row() + 1 < rows) {
    SetCursor(Column(), Row() + 1);
    return;
  }
  const std::uint16_t segment = ScreenSegment(Pc());
  for (unsigned cell = 0; cell < (rows - 1) * kScreenColumns; ++cell) {
    const auto below = CellOffset(1, cell);
    StoreWord(Pc(), segment, CellOffset(0, cell), ReadWord(Pc(), segment, below));
  }
  Fill((rows - 1) * kScreenColumns, rows * kScreenColumns, Pc().text_attr);
}

void PutChar(char c) {
  switch (c) {
    case '\r':
      SetCursor(0, Row());
      return;
    case '\n':
      LineFeed();
      return;
    case '\b':
      if (Column() > 0) SetCursor(Column() - 1, Row());
      return;
    case '\a':
      if (Emulated().presenter != nullptr) Emulated().presenter->Bell();
      return;
    default:
      break;
  }
  const auto offset = CellOffset(Row(), Column());
  StoreWord(Pc(), ScreenSegment(Pc()), offset,
            platform::MakeWord(Pc().text_attr, static_cast<std::uint8_t>(c)));
  if (Column() + 1 < kScreenColumns) {
    SetCursor(Column() + 1, Row());
  } else {
    SetCursor(0, Row());
    LineFeed();
  }
}

}  // namespace

void ShowScreen() {
  if (Emulated().presenter != nullptr) Emulated().presenter->Sync(Pc());
}

void StartConsole() {
  PcState& pc = Pc();
  pc.console_rows = static_cast<std::uint8_t>(ConsoleRows(pc.setup));
  std::uint8_t mode = ReadByte(pc, kBiosDataSegment, kBdaVideoMode);
  if (mode > kColour80Mode && mode != kMonochromeMode) {
    mode = kColour80Mode;
    StoreByte(pc, kBiosDataSegment, kBdaVideoMode, mode);
    StoreByte(pc, kBiosDataSegment, kBdaVideoFlags, 0);
    Fill(0, pc.console_rows * kScreenColumns, 0x07);
    // Setting a mode brings back its 25 rows, as a BIOS does.
    StoreByte(pc, kBiosDataSegment, kBdaRows, 24);
    pc.console_rows = 25;
    SetCursor(0, 0);
  }
  pc.startup_mode =
      static_cast<std::uint16_t>(mode + (pc.console_rows > 25 ? platform::kMoreThan25Rows : 0));
  const auto under_cursor = static_cast<std::uint16_t>(CellOffset(Row(), Column()) + 1);
  pc.text_attr = ReadByte(pc, ScreenSegment(pc), under_cursor) & 0x7F;
}

void ConsoleTeletype(TextView text) {
  for (unsigned i = 0; i < text.Length(); ++i) PutChar(text[i]);
  ShowScreen();
}

}  // namespace tamrik::emulated

namespace tamrik::platform {

using emulated::Emulated;
using emulated::Pc;

std::uint16_t StartupMode() {
  return Pc().startup_mode;
}

std::uint8_t TextAttr() {
  return Pc().text_attr;
}

void SetTextAttr(std::uint8_t attribute) {
  Pc().text_attr = attribute;
}

void SetForeground(std::uint8_t colour) {
  Pc().text_attr = WithForeground(Pc().text_attr, colour);
}

void SetBackground(std::uint8_t colour) {
  Pc().text_attr = WithBackground(Pc().text_attr, colour);
}

void WriteConsole(TextView text) {
  emulated::ActOnStopRequest();
  emulated::ConsoleTeletype(text);
}

void WriteConsoleLineEnd() {
  WriteConsole("\r\n");
}

void ClearToEndOfLine() {
  const unsigned row_start = emulated::Row() * emulated::kScreenColumns;
  emulated::Fill(row_start + emulated::Column(), row_start + emulated::kScreenColumns,
                 Pc().text_attr);
  emulated::ShowScreen();
}

void AnswerOnStandardOutput() {
  Emulated().answer = true;
}

void ClearScreen() {
  emulated::Fill(0, Pc().console_rows * emulated::kScreenColumns, Pc().text_attr);
  emulated::SetCursor(0, 0);
  emulated::LogEvent(emulated::EventKind::kClearScreen, Pc().text_attr);
  if (Emulated().presenter != nullptr) Emulated().presenter->ScreenCleared(Pc());
  emulated::ShowScreen();
}

std::uint8_t CursorColumn() {
  return static_cast<std::uint8_t>(emulated::Column() + 1);
}

std::uint8_t CursorRow() {
  return static_cast<std::uint8_t>(emulated::Row() + 1);
}

// The emulated PC has switched to text mode at start-up already.
void ShowTextScreen() {}

void MoveCursor(std::uint8_t column, std::uint8_t row) {
  if (column < 1 || column > emulated::kScreenColumns || row < 1 || row > Pc().console_rows) return;
  emulated::SetCursor(column - 1u, row - 1u);
  emulated::ShowScreen();
}

}  // namespace tamrik::platform
