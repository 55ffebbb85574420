#include "screen/mouse.h"

#include "platform/machine.h"

namespace tamrik {

bool MousePresent = false;

bool DetectMouse() {
  // An empty vector means no driver; calling through it would jump to address 0.
  if (platform::PeekWord(0x0000, platform::kMouseDriver * 4) == 0) return false;
  platform::Registers registers;
  registers.ax = 0x0000;  // reset the driver and return its status
  platform::CallInterrupt(platform::kMouseDriver, registers);
  return registers.ax != 0;
}

void InitMouse() {
  MousePresent = DetectMouse();
}

}  // namespace tamrik
