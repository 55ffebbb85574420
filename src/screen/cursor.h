// Hiding and showing the blinking hardware cursor; the program hides it
// while it paints and must always give it back.
#pragma once

#include <cstdint>

namespace tamrik {

// The state that ShowCursor last set; on at load.
extern bool CursorOn;

// Gives the cursor its usual shape when `on`, hides it otherwise; returns
// the state it had before.
bool ShowCursor(bool on);

}  // namespace tamrik
