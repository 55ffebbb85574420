// The PC underneath, for real: interrupts through their vectors, far memory
// through the FS register, I/O ports and the interrupt flag.
#include "platform/machine.h"

#include "platform/dos/dos.h"

namespace tamrik::platform {

namespace {

// Far memory is reached through FS, which the compiler never uses itself, so
// FS keeps the segment loaded into it until the access that follows. A
// constant segment is pushed and popped (four bytes): nearly every far
// access of this program names a fixed place, so each is a few bytes where a
// call would cost more.
[[gnu::always_inline]] inline void LoadFs(std::uint16_t segment) {
  if (__builtin_constant_p(segment)) {
    asm volatile("pushw %0\n\tpopw %%fs" : : "i"(segment) : "memory");
  } else {
    asm volatile("mov %w0, %%fs" : : "r"(segment) : "memory");
  }
}

// The object at `offset` as a memory operand, which the accesses below put
// after an FS prefix. The compiler picks its form: an absolute address for
// a fixed offset, a register for a computed one.
template <class Value>
[[gnu::always_inline]] inline Value& Place(std::uint16_t offset) {
  return *reinterpret_cast<Value*>(std::uintptr_t{offset});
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
  asm volatile("movb %%fs:%1, %0" : "=q"(value) : "m"(Place<std::uint8_t>(offset)) : "memory");
  return value;
}

[[gnu::always_inline]] std::uint16_t PeekWord(std::uint16_t segment, std::uint16_t offset) {
  LoadFs(segment);
  std::uint16_t value;
  asm volatile("movw %%fs:%1, %0" : "=r"(value) : "m"(Place<std::uint16_t>(offset)) : "memory");
  return value;
}

[[gnu::always_inline]] void PokeWord(std::uint16_t segment, std::uint16_t offset,
                                     std::uint16_t value) {
  LoadFs(segment);
  asm volatile("movw %1, %%fs:%0" : "=m"(Place<std::uint16_t>(offset)) : "r"(value) : "memory");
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
  asm volatile("movb %1, %%fs:%0" : "=m"(Place<std::uint8_t>(offset)) : "q"(value) : "memory");
}

[[gnu::always_inline]] void AndByte(std::uint16_t segment, std::uint16_t offset,
                                    std::uint8_t mask) {
  LoadFs(segment);
  asm volatile("andb %1, %%fs:%0" : "+m"(Place<std::uint8_t>(offset)) : "qi"(mask) : "memory");
}

void WritePort(std::uint16_t port, std::uint8_t value) {
  asm volatile("outb %0, %1" : : "a"(value), "Nd"(port));
}

}  // namespace dos

}  // namespace tamrik::platform
