// What the files of the DOS target share among themselves: the routines of
// start.S, DOS calls through int 21h, and the start-up and break handling of
// the console. Nothing outside src/platform/dos/ includes this header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/machine.h"

// DosInterrupt in start.S finds each register at this place in EAX or EDX.
static_assert(offsetof(tamrik::platform::Registers, ax) == 0);
static_assert(offsetof(tamrik::platform::Registers, bx) == 2);
static_assert(offsetof(tamrik::platform::Registers, cx) == 4);
static_assert(offsetof(tamrik::platform::Registers, dx) == 6);
static_assert(sizeof(tamrik::platform::Registers) == 8);

extern "C" {
// The C++ side of the start-up (main.cc); it runs the program and never
// returns.
[[noreturn]] void DosMain();
// Raised by DosBreakHandler when DOS notices Ctrl-C or Ctrl-Break.
extern volatile std::uint8_t DosBreakFlag;
// Calls the handler of interrupt `number` through its vector; an empty
// vector gives the registers back as they were.
__attribute__((regparm(3))) tamrik::platform::Registers DosInterrupt(
    tamrik::platform::Registers registers, std::uint8_t number);
}

namespace tamrik::platform::dos {

// The program's code, data and stack share one segment, so a pointer's low
// half is its offset in DS, ES and SS.
inline std::uint16_t Offset(const void* pointer) {
  return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

// What an int 21h call gives back: 0, or the error code that DOS reported
// with the carry flag; and AX, CX and DX as DOS left them.
struct DosAnswer {
  std::uint16_t error, ax, cx, dx;
};

// Calls DOS with the registers given; DS and ES stay the program's segment.
// Each form loads only the registers that its services read, and the others
// go in as they happen to be.
inline DosAnswer CallDos(std::uint16_t ax, std::uint16_t bx, std::uint16_t cx, std::uint16_t dx) {
  bool carry;
  asm volatile("int $0x21" : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx), "=@ccc"(carry) : : "memory");
  return {carry ? ax : std::uint16_t{0}, ax, cx, dx};
}
// The services that read AX alone.
inline DosAnswer CallDos(std::uint16_t ax) {
  bool carry;
  std::uint16_t cx, dx;
  asm volatile("int $0x21" : "+a"(ax), "=c"(cx), "=d"(dx), "=@ccc"(carry) : : "bx", "memory");
  return {carry ? ax : std::uint16_t{0}, ax, cx, dx};
}
// The services that take two names, at DS:DX and ES:DI.
inline DosAnswer CallDosOnTwoNames(std::uint16_t ax, std::uint16_t dx, std::uint16_t di) {
  bool carry;
  std::uint16_t cx;
  asm volatile("int $0x21"
               : "+a"(ax), "=c"(cx), "+d"(dx), "+D"(di), "=@ccc"(carry)
               :
               : "bx", "memory");
  return {carry ? ax : std::uint16_t{0}, ax, cx, dx};
}

void WritePort(std::uint16_t port, std::uint8_t value);
// Byte stores for the DOS platform's own bookkeeping in the BIOS data area;
// the program's screen writes go through machine.h's PokeWord. AndByte keeps
// only the bits of `mask`, in one instruction.
void PokeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
void AndByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t mask);

// Keeps the PSP's command tail before anything can overwrite it.
void CopyRawTail();
// Settles the video mode and the console's attribute; called once at start-up.
void InitConsole();

}  // namespace tamrik::platform::dos
