// The one door out for every error that the program words itself: a headline
// bar and a detail line on the console, a CRASH record in DEBUG.TXT, a pause
// of one second, and the end of the run with the exit code.
#pragma once

#include <cstdint>

#include "text/short_text.h"

namespace tamrik {

// The headline is cut to 80 characters and the detail to 255; the detail may be empty.
[[noreturn]] void FatalExit(std::uint8_t exit_code, TextView headline, TextView detail);

}  // namespace tamrik
