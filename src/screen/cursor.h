// The hardware cursor's shape, set through the video BIOS.
#pragma once

#include <cstdint>

namespace tamrik {

// The state that ShowCursor last set; on at load.
extern bool CursorOn;

// Sets the normal shape when `on`, hides the cursor otherwise; returns the previous state.
bool ShowCursor(bool on);
// Scan lines 12 to 13 on the monochrome adapter, 6 to 7 on every other.
void NormalCursor();
void SetCursorShape(std::uint8_t start_line, std::uint8_t end_line);

}  // namespace tamrik
