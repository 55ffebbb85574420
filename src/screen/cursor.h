// The hardware cursor's shape, set through the video BIOS.
#pragma once

#include <cstdint>

namespace tamrik {

// The state that ShowCursor last set; on at load.
extern bool CursorOn;

// Gives the cursor its usual shape when `on`, hides it otherwise; returns
// the state it had before.
bool ShowCursor(bool on);

}  // namespace tamrik
