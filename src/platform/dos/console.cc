// The console through the video BIOS (int 10h) and the keyboard BIOS (int
// 16h), the speaker through the timer's channel 2, and pauses through the
// BIOS wait (int 15h). Positions are zero-based inside this file and one-based
// at the interface.
#include "platform/console.h"

#include "platform/dos/dos.h"
#include "platform/machine.h"
#include "platform/program_end.h"
#include "platform/text_attribute.h"

using tamrik::platform::dos::AndByte;

namespace tamrik::platform {

namespace {

constexpr std::uint8_t kKeyboardBios = 0x16;
constexpr std::uint8_t kSystemBios = 0x15;

std::uint8_t attribute = 0x07;
std::uint16_t startup_mode = kColour80Mode;
// Started in a mode without 80-column text: mode 3 is set once something is
// about to be shown, so that a silent run leaves the screen as it was.
bool text_mode_pending = false;

struct Position {
  std::uint8_t column, row;
};

Registers Video(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                std::uint16_t dx = 0) {
  return CallInterrupt(kVideoBios, {ax, bx, cx, dx});
}

// The BIOS data area keeps the screen's geometry and the page on display.
std::uint8_t Columns() {
  return PeekByte(kBiosDataSegment, kBdaColumns);
}
std::uint8_t Rows() {
  // Only EGA and later keep the row count; before them the screen had 25.
  const std::uint8_t last_row = PeekByte(kBiosDataSegment, kBdaRows);
  return last_row == 0 ? 25 : static_cast<std::uint8_t>(last_row + 1);
}
std::uint16_t PageInBh() {
  return MakeWord(PeekByte(kBiosDataSegment, kBdaActivePage), 0);
}
std::uint16_t AttributeInBh() {
  return MakeWord(attribute, 0);
}
std::uint16_t BottomRight() {
  return MakeWord(static_cast<std::uint8_t>(Rows() - 1), static_cast<std::uint8_t>(Columns() - 1));
}

Position GetCursor() {
  const Registers registers = Video(0x0300, PageInBh());
  return {LowByte(registers.dx), HighByte(registers.dx)};
}

void SetCursor(Position at) {
  Video(0x0200, PageInBh(), 0, MakeWord(at.row, at.column));
}

// Where WriteConsole writes next; a fixed place rather than a local, which
// each access would reach through the stack pointer.
Position write_at;

void NextRow() {
  if (write_at.row + 1 < Rows()) {
    ++write_at.row;
  } else {
    Video(0x0601, AttributeInBh(), 0, BottomRight());
  }
}

// The BIOS sets bit 7 of the break flag when Ctrl-Break is pressed; nothing
// clears it but a program.
constexpr std::uint8_t kCtrlC = 0x03;

bool BreakPressed() {
  if (DosBreakFlag != 0 || (PeekByte(kBiosDataSegment, kBdaBreakFlag) & 0x80) != 0) return true;
  // Ctrl-C only goes into the keyboard buffer (the BIOS puts a zero word
  // there for Ctrl-Break too). The key that would be read next is looked at
  // in the buffer itself: function 01h of a BIOS for the 101-key keyboard
  // throws away the keys that only that keyboard has (F11, Ctrl+Up, ...),
  // and the user typed them ahead for the next program.
  const std::uint16_t head = PeekWord(kBiosDataSegment, kBdaKeyHead);
  if (head == PeekWord(kBiosDataSegment, kBdaKeyTail)) return false;
  const std::uint16_t next = PeekWord(kBiosDataSegment, head);
  return next == 0 || LowByte(next) == kCtrlC;
}

// Ctrl-Break or Ctrl-C since the last console output ends the program. The
// keys typed so far are taken out of the buffer, so that they do not reach
// the next program.
void CheckBreak() {
  if (!BreakPressed()) return;
  DosBreakFlag = 0;
  AndByte(kBiosDataSegment, kBdaBreakFlag, 0x7F);
  DisableInterrupts();
  PokeWord(kBiosDataSegment, kBdaKeyHead, PeekWord(kBiosDataSegment, kBdaKeyTail));
  EnableInterrupts();
  Halt(kExitError);
}

}  // namespace

std::uint16_t StartupMode() {
  return startup_mode;
}

std::uint8_t TextAttr() {
  return attribute;
}
void SetTextAttr(std::uint8_t value) {
  attribute = value;
}
void SetForeground(std::uint8_t colour) {
  attribute = WithForeground(attribute, colour);
}
void SetBackground(std::uint8_t colour) {
  attribute = WithBackground(attribute, colour);
}

void AnswerOnStandardOutput() {}

void WriteConsole(TextView text) {
  CheckBreak();
  ShowTextScreen();
  write_at = GetCursor();
  for (unsigned i = 0; i < text.Length(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      write_at.column = 0;
    } else if (c == '\n') {
      NextRow();
    } else {
      SetCursor(write_at);
      Video(MakeWord(0x09, static_cast<std::uint8_t>(c)),
            MakeWord(PeekByte(kBiosDataSegment, kBdaActivePage), attribute), 1);
      if (++write_at.column >= Columns()) {
        write_at.column = 0;
        NextRow();
      }
    }
  }
  SetCursor(write_at);
}

void WriteConsoleLineEnd() {
  WriteConsole("\r\n");
}

void ClearToEndOfLine() {
  // Nothing of this program's is on a screen it has not switched yet.
  if (text_mode_pending) return;
  const Position at = GetCursor();
  Video(0x0600, AttributeInBh(), MakeWord(at.row, at.column),
        MakeWord(at.row, static_cast<std::uint8_t>(Columns() - 1)));
}

void ClearScreen() {
  ShowTextScreen();
  Video(0x0600, AttributeInBh(), 0, BottomRight());
  SetCursor({0, 0});
}

std::uint8_t CursorColumn() {
  ShowTextScreen();
  return static_cast<std::uint8_t>(GetCursor().column + 1);
}
std::uint8_t CursorRow() {
  ShowTextScreen();
  return static_cast<std::uint8_t>(GetCursor().row + 1);
}

void MoveCursor(std::uint8_t column, std::uint8_t row) {
  ShowTextScreen();
  if (column < 1 || column > Columns() || row < 1 || row > Rows()) return;
  SetCursor({static_cast<std::uint8_t>(column - 1), static_cast<std::uint8_t>(row - 1)});
}

void ShowTextScreen() {
  if (!text_mode_pending) return;
  text_mode_pending = false;
  Video(MakeWord(0x00, kColour80Mode));
}

char ReadKey() {
  // A 101-key keyboard's own keys are read with the function that knows
  // them; function 00h would pass over them to a later key.
  const bool enhanced = (PeekByte(kBiosDataSegment, kBdaKeyboardFlags) & kEnhancedKeyboard) != 0;
  const std::uint16_t function = enhanced ? 0x1000 : 0x0000;
  const std::uint16_t key = CallInterrupt(kKeyboardBios, {function}).ax;
  // Function 10h gives E0h for the grey keys (arrows, Insert, ...).
  if (LowByte(key) == 0xE0 && HighByte(key) != 0) return '\0';
  return static_cast<char>(LowByte(key));
}

void ToneOn(std::uint16_t hertz) {
  // The timer counts 1193180 Hz down to the tone; below 19 Hz the divisor
  // would not fit its 16 bits.
  const std::uint32_t divisor = 1193180u / (hertz < 19 ? 19u : hertz);
  dos::WritePort(0x43, 0xB6);  // channel 2, both bytes, square wave
  dos::WritePort(0x42, static_cast<std::uint8_t>(divisor));
  dos::WritePort(0x42, static_cast<std::uint8_t>(divisor >> 8));
  dos::WritePort(0x61, static_cast<std::uint8_t>(ReadPort(0x61) | 0x03));  // gate and speaker on
}

void ToneOff() {
  dos::WritePort(0x61, static_cast<std::uint8_t>(ReadPort(0x61) & 0xFC));
}

void Pause(std::uint16_t milliseconds) {
  const std::uint32_t microseconds = milliseconds * 1000u;
  // The BIOS wait answers through the carry flag alone, which the register
  // record does not carry, so it is called here directly.
  std::uint16_t ax = 0x8600;
  auto high = static_cast<std::uint16_t>(microseconds >> 16);
  auto low = static_cast<std::uint16_t>(microseconds);
  bool failed;
  asm volatile("int %[bios]"
               : "=@ccc"(failed), "+a"(ax), "+c"(high), "+d"(low)
               : [bios] "i"(kSystemBios)
               : "memory");
  if (!failed) return;
  // Without the BIOS wait, count the timer's ticks of 55 ms.
  const std::uint16_t ticks = static_cast<std::uint16_t>((milliseconds + 54u) / 55u);
  const std::uint16_t start = PeekWord(kBiosDataSegment, kBdaTimerTicks);
  while (static_cast<std::uint16_t>(PeekWord(kBiosDataSegment, kBdaTimerTicks) - start) < ticks) {
  }
}

namespace dos {

void InitConsole() {
  // A Ctrl-Break pressed before the program started is not the program's.
  AndByte(kBiosDataSegment, kBdaBreakFlag, 0x7F);
  const std::uint8_t mode = LowByte(Video(0x0F00).ax) & 0x7F;  // bit 7: memory was not cleared
  if (mode > kColour80Mode && mode != kMonochromeMode) {
    // What mode 3 will have: a cleared screen of 25 rows.
    text_mode_pending = true;
    attribute = 0x07;
    startup_mode = kColour80Mode;
    return;
  }
  attribute = HighByte(Video(0x0800, PageInBh()).ax) & 0x7F;
  startup_mode = mode;
  if (PeekByte(kBiosDataSegment, kBdaRows) + 1 > 25) startup_mode += kMoreThan25Rows;
}

}  // namespace dos

}  // namespace tamrik::platform
