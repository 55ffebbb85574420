// Whether a mouse driver is installed; settled once at start-up.
#pragma once

namespace tamrik {

extern bool MousePresent;

void InitMouse();
// True when the vector of interrupt 33h is set and the driver answers its reset.
bool DetectMouse();

}  // namespace tamrik
