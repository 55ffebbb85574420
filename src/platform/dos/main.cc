// The DOS program: start.S calls DosMain once the segment registers, the
// stack, the bss and the static objects are ready. It readies the platform
// and hands over to the program's entry, which ends the process itself.
// Every DOS program links this file as its own object, ahead of the
// libraries, so that one pass over them finds the entry and what it uses.
#include "platform/dos/dos.h"
#include "platform/entry.h"

extern "C" [[noreturn]] void DosMain() {
  namespace dos = tamrik::platform::dos;
  dos::CopyRawTail();
  dos::InitConsole();
  tamrik::ProgramEntry();
}
