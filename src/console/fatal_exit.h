// The single way out for errors the program explains in its own words. Every
// such error is shown the same way, recorded in DEBUG.TXT for whoever reads
// it later, held on screen for a moment, and only then ends the run, so no
// caller can forget one of those steps.
#pragma once

#include <cstdint>

#include "text/short_text.h"

namespace tamrik {

// Over-long texts are cut to fit the bar (80) and the record (255); an empty
// detail is allowed.
[[noreturn]] void FatalExit(std::uint8_t exit_code, TextView headline, TextView detail);

}  // namespace tamrik
