// The PC underneath: software interrupts with a register record, real-mode
// memory by segment and offset, I/O ports and the interrupt flag. The screen
// subsystem reaches the video BIOS, the BIOS data area, the interrupt vectors,
// the mouse driver and screen memory only through these calls. The DOS build
// does the real thing; the host build answers from an emulated PC.
#pragma once

#include <cstdint>

namespace tamrik::platform {

// Loaded into the CPU before the interrupt and stored back after it.
struct Registers {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  std::uint16_t bp = 0, si = 0, di = 0;
  std::uint16_t ds = 0, es = 0;
  std::uint16_t flags = 0;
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
inline constexpr std::uint16_t kMonochromeSegment = 0xB000;
inline constexpr std::uint16_t kColourSegment = 0xB800;
inline constexpr std::uint16_t kStatusPort = 0x3DA;
// The software interrupts of the video BIOS and of the mouse driver.
inline constexpr std::uint8_t kVideoBios = 0x10;
inline constexpr std::uint8_t kMouseDriver = 0x33;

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

void CallInterrupt(std::uint8_t number, Registers& registers);

std::uint8_t PeekByte(std::uint16_t segment, std::uint16_t offset);
std::uint16_t PeekWord(std::uint16_t segment, std::uint16_t offset);
void PokeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
void PokeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value);

std::uint8_t ReadPort(std::uint16_t port);

void DisableInterrupts();
void EnableInterrupts();

}  // namespace tamrik::platform
