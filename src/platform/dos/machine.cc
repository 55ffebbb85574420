// The PC underneath, for real: interrupts through their vectors, far memory
// through the FS register, I/O ports and the interrupt flag.
#include "platform/machine.h"

#include "platform/dos/dos.h"

namespace tamrik::platform {

namespace {

std::uint32_t PeekLong(std::uint16_t segment, std::uint16_t offset) {
  std::uint32_t value;
  asm volatile("mov %w1, %%fs\n\tmovl %%fs:(%2), %0"
               : "=r"(value)
               : "r"(segment), "r"(static_cast<std::uint32_t>(offset))
               : "memory");
  return value;
}

}  // namespace

Registers CallInterrupt(std::uint8_t number, Registers registers) {
  const std::uint32_t vector = PeekLong(0, static_cast<std::uint16_t>(number * 4));
  // An empty vector has no handler to call; the registers stay as they were,
  // which every caller reads as "no answer".
  if (vector != 0) DosCallVector(vector, &registers);
  return registers;
}

std::uint8_t PeekByte(std::uint16_t segment, std::uint16_t offset) {
  std::uint8_t value;
  asm volatile("mov %w1, %%fs\n\tmovb %%fs:(%2), %0"
               : "=q"(value)
               : "r"(segment), "r"(static_cast<std::uint32_t>(offset))
               : "memory");
  return value;
}

std::uint16_t PeekWord(std::uint16_t segment, std::uint16_t offset) {
  std::uint16_t value;
  asm volatile("mov %w1, %%fs\n\tmovw %%fs:(%2), %0"
               : "=r"(value)
               : "r"(segment), "r"(static_cast<std::uint32_t>(offset))
               : "memory");
  return value;
}

void PokeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
  asm volatile("mov %w0, %%fs\n\tmovw %2, %%fs:(%1)"
               :
               : "r"(segment), "r"(static_cast<std::uint32_t>(offset)), "r"(value)
               : "memory");
}

std::uint8_t ReadPort(std::uint16_t port) {
  std::uint8_t value;
  asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

void DisableInterrupts() {
  asm volatile("cli" ::: "memory");
}
void EnableInterrupts() {
  asm volatile("sti" ::: "memory");
}

namespace dos {

void PokeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
  asm volatile("mov %w0, %%fs\n\tmovb %2, %%fs:(%1)"
               :
               : "r"(segment), "r"(static_cast<std::uint32_t>(offset)), "q"(value)
               : "memory");
}

void WritePort(std::uint16_t port, std::uint8_t value) {
  asm volatile("outb %0, %1" : : "a"(value), "Nd"(port));
}

}  // namespace dos

}  // namespace tamrik::platform
