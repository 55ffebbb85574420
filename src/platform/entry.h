// The program's own entry, defined outside the platform. The platform starts
// itself (run-time, console, command line) and then calls it; it never
// returns, since every path ends the program through program_end.h.
#pragma once

namespace tamrik {

[[noreturn]] void ProgramEntry();

}  // namespace tamrik
