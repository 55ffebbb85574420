// The PC underneath: software interrupts with a register record, real-mode
// memory by segment and offset, I/O ports and the interrupt flag. The screen
// subsystem reaches the video BIOS, the BIOS data area, the interrupt vectors,
// the mouse driver and screen memory only through these calls. The DOS build
// does the real thing; the host build answers from an emulated PC.
#pragma once

#include <cstdint>

namespace tamrik::platform {

// The general registers of a software interrupt: loaded into the CPU before
// it and read back after it. The BIOS services this program calls take and
// give nothing else, and eight bytes travel in two registers.
struct Registers {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};

constexpr std::uint8_t LowByte(std::uint16_t word) {
  return static_cast<std::uint8_t>(word);
}
constexpr std::uint8_t HighByte(std::uint16_t word) {
  return static_cast<std::uint8_t>(word >> 8);
}
constexpr std::uint16_t MakeWord(std::uint8_t high, std::uint8_t low) {
  return static_cast<std::uint16_t>(high << 8 | low);
}
// Replace one half of a register, keeping the other.
constexpr void SetLowByte(std::uint16_t& word, std::uint8_t low) {
  word = MakeWord(HighByte(word), low);
}
constexpr void SetHighByte(std::uint16_t& word, std::uint8_t high) {
  word = MakeWord(high, LowByte(word));
}

// Fixed addresses of every PC: the BIOS data area, where the BIOS keeps the
// screen's state, the two places text screen memory can be, and the colour
// adapter's status port.
inline constexpr std::uint16_t kBiosDataSegment = 0x0040;
inline constexpr std::uint16_t kBdaVideoMode = 0x49;
inline constexpr std::uint16_t kBdaColumns = 0x4A;
inline constexpr std::uint16_t kBdaCursorColumn = 0x50;  // page 0, from 0
inline constexpr std::uint16_t kBdaCursorRow = 0x51;
inline constexpr std::uint16_t kBdaCursorEnd = 0x60;  // cursor shape, end line
inline constexpr std::uint16_t kBdaCursorStart = 0x61;
inline constexpr std::uint16_t kBdaActivePage = 0x62;
inline constexpr std::uint16_t kBdaBreakFlag = 0x71;   // bit 7: Ctrl-Break was pressed
inline constexpr std::uint16_t kBdaTimerTicks = 0x6C;  // 18.2 a second
inline constexpr std::uint16_t kBdaRows = 0x84;        // rows minus one (EGA and later)
inline constexpr std::uint16_t kBdaVideoFlags = 0x87;  // bit 7: mode set without clearing
// The keyboard buffer: the offsets (in this segment) of the next key to read
// and of the place for the next key typed; equal when the buffer is empty.
inline constexpr std::uint16_t kBdaKeyHead = 0x1A;
inline constexpr std::uint16_t kBdaKeyTail = 0x1C;
inline constexpr std::uint16_t kBdaKeyboardFlags = 0x96;  // bit 4: a 101-key keyboard
inline constexpr std::uint8_t kEnhancedKeyboard = 0x10;
inline constexpr std::uint16_t kMonochromeSegment = 0xB000;
inline constexpr std::uint16_t kColourSegment = 0xB800;
inline constexpr std::uint16_t kStatusPort = 0x3DA;
// The software interrupts of the video BIOS and of the mouse driver.
inline constexpr std::uint8_t kVideoBios = 0x10;
inline constexpr std::uint8_t kMouseDriver = 0x33;

// Text modes by their BIOS number: the 80-column colour mode every program
// can count on, and the monochrome adapter's only mode, the one whose screen
// memory lies at kMonochromeSegment. Modes 0 and 2 are the 40- and
// 80-column modes with the colour burst off (black and white).
inline constexpr std::uint8_t kBlackAndWhite40Mode = 0;
inline constexpr std::uint8_t kBlackAndWhite80Mode = 2;
inline constexpr std::uint8_t kColour80Mode = 3;
inline constexpr std::uint8_t kMonochromeMode = 7;

// A cursor shape: the first and last scan line it covers, from the top of
// the character cell (14 lines on the monochrome adapter, 8 on the colour
// ones).
struct CursorShape {
  std::uint8_t start, end;
};
// What the BIOS sets when it switches to mode 7.
inline constexpr CursorShape kBiosMonochromeCursor = {11, 12};
// The program's normal cursor on the monochrome adapter: the cell's two
// bottom lines, one line lower than the BIOS puts it.
inline constexpr CursorShape kNormalMonochromeCursor = {12, 13};
// On the colour adapters the BIOS's shape and the program's normal one are
// the same: the cell's two bottom lines.
inline constexpr CursorShape kColourCursor = {6, 7};

// Bit 5 of the cursor's start line (BIOS function 01h, kBdaCursorStart):
// set, no cursor is shown at all.
inline constexpr std::uint8_t kCursorHidden = 0x20;

// The text modes in use are all 80 columns wide. Screen memory holds the
// rows one after another, each cell a character byte and then an attribute
// byte; `row` and `column` count from 0.
inline constexpr unsigned kScreenColumns = 80;
constexpr std::uint16_t CellOffset(unsigned row, unsigned column) {
  return static_cast<std::uint16_t>((row * kScreenColumns + column) * 2);
}

// Gives back what the handler left in the registers; the caller's other
// registers, segment registers included, are kept for it.
Registers CallInterrupt(std::uint8_t number, Registers registers);

std::uint8_t PeekByte(std::uint16_t segment, std::uint16_t offset);
std::uint16_t PeekWord(std::uint16_t segment, std::uint16_t offset);
void PokeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value);

std::uint8_t ReadPort(std::uint16_t port);

void DisableInterrupts();
void EnableInterrupts();

}  // namespace tamrik::platform
