// How many text rows the screen shows. Only EGA and later keep the count in
// the BIOS data area; older adapters always show 25.
#pragma once

#include <cstdint>

namespace tamrik {

// Only the heights that text modes really have count (25, 43, 50); any other
// value in the BIOS data area is taken for an adapter that does not keep it.
std::uint8_t ScreenRows();

}  // namespace tamrik
