// The PC underneath, for real: interrupts through their vectors, far memory
// through the FS register, I/O ports and the interrupt flag.
#include "platform/machine.h"

#include "platform/dos/dos.h"

namespace tamrik::platform {

namespace {

// Far memory is reached through FS, which the compiler never uses itself, so
// FS keeps the segment loaded into it until the access that follows. A
// constant segment is pushed and popped (four bytes), and a constant offset
// becomes an absolute 16-bit address: nearly every far access of this
// program names a fixed place, so each is a few bytes where a call would
// cost more.
[[gnu::always_inline]] inline void LoadFs(std::uint16_t segment) {
  if (__builtin_constant_p(segment)) {
    asm volatile("pushw %0\n\tpopw %%fs" : : "i"(segment) : "memory");
  } else {
    asm volatile("mov %w0, %%fs" : : "r"(segment) : "memory");
  }
}

}  // namespace

// The far accesses are defined out of line, as on every target, yet asked to
// be copied into each caller, where a fixed segment and offset become
// immediates; link-time optimisation does so. GCC cannot know that when it
// compiles this file alone, and would warn that they might not be inlinable.
#pragma GCC diagnostic ignored "-Wattributes"

// An empty vector has no handler to call; the registers stay as they were,
// which every caller reads as "no answer".
[[gnu::always_inline]] Registers CallInterrupt(std::uint8_t number, Registers registers) {
  return DosInterrupt(registers, number);
}

[[gnu::always_inline]] std::uint8_t PeekByte(std::uint16_t segment, std::uint16_t offset) {
  LoadFs(segment);
  std::uint8_t value;
  if (__builtin_constant_p(offset)) {
    asm volatile("movb %%fs:%c1, %0" : "=q"(value) : "i"(offset) : "memory");
  } else {
    asm volatile("movb %%fs:(%1), %0"
                 : "=q"(value)
                 : "r"(static_cast<std::uint32_t>(offset))
                 : "memory");
  }
  return value;
}

[[gnu::always_inline]] std::uint16_t PeekWord(std::uint16_t segment, std::uint16_t offset) {
  LoadFs(segment);
  std::uint16_t value;
  if (__builtin_constant_p(offset)) {
    asm volatile("movw %%fs:%c1, %0" : "=r"(value) : "i"(offset) : "memory");
  } else {
    asm volatile("movw %%fs:(%1), %0"
                 : "=r"(value)
                 : "r"(static_cast<std::uint32_t>(offset))
                 : "memory");
  }
  return value;
}

[[gnu::always_inline]] void PokeWord(std::uint16_t segment, std::uint16_t offset,
                                     std::uint16_t value) {
  LoadFs(segment);
  if (__builtin_constant_p(offset)) {
    asm volatile("movw %1, %%fs:%c0" : : "i"(offset), "r"(value) : "memory");
  } else {
    asm volatile("movw %1, %%fs:(%0)"
                 :
                 : "r"(static_cast<std::uint32_t>(offset)), "r"(value)
                 : "memory");
  }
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

[[gnu::always_inline]] void PokeByte(std::uint16_t segment, std::uint16_t offset,
                                     std::uint8_t value) {
  LoadFs(segment);
  if (__builtin_constant_p(offset)) {
    asm volatile("movb %1, %%fs:%c0" : : "i"(offset), "q"(value) : "memory");
  } else {
    asm volatile("movb %1, %%fs:(%0)"
                 :
                 : "r"(static_cast<std::uint32_t>(offset)), "q"(value)
                 : "memory");
  }
}

[[gnu::always_inline]] void AndByte(std::uint16_t segment, std::uint16_t offset,
                                    std::uint8_t mask) {
  LoadFs(segment);
  if (__builtin_constant_p(offset)) {
    asm volatile("andb %1, %%fs:%c0" : : "i"(offset), "qi"(mask) : "memory");
  } else {
    asm volatile("andb %1, %%fs:(%0)"
                 :
                 : "r"(static_cast<std::uint32_t>(offset)), "qi"(mask)
                 : "memory");
  }
}

void WritePort(std::uint16_t port, std::uint8_t value) {
  asm volatile("outb %0, %1" : : "a"(value), "Nd"(port));
}

}  // namespace dos

}  // namespace tamrik::platform
