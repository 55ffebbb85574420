// The number of text rows on the screen, as EGA and VGA BIOSes keep it.
#pragma once

#include <cstdint>

namespace tamrik {

// 25, 43 or 50: the BIOS rows byte plus one when that is 43 or 50, else 25
// (also for the byte 255, whose sum does not fit in a byte).
std::uint8_t ScreenRows();

}  // namespace tamrik
