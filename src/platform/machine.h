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

void CallInterrupt(std::uint8_t number, Registers& registers);

std::uint8_t PeekByte(std::uint16_t segment, std::uint16_t offset);
std::uint16_t PeekWord(std::uint16_t segment, std::uint16_t offset);
void PokeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
void PokeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value);

std::uint8_t ReadPort(std::uint16_t port);

void DisableInterrupts();
void EnableInterrupts();

}  // namespace tamrik::platform
