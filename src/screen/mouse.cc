#include "screen/mouse.h"

#include "platform/machine.h"

namespace tamrik {

bool MousePresent = false;

bool DetectMouse() {
  // An empty vector means no driver; calling through it would jump to address 0.
  if (platform::PeekWord(0x0000, platform::kMouseDriver * 4) == 0) return false;
  // AX = 0: reset the driver and return its status.
  return platform::CallInterrupt(platform::kMouseDriver, {.ax = 0x0000}).ax != 0;
}

void InitMouse() {
  MousePresent = DetectMouse();
}

}  // namespace tamrik
