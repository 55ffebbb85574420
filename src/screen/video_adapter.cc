#include "screen/video_adapter.h"

#include "platform/machine.h"

namespace tamrik {

std::uint16_t VideoSeg = 0;
bool SnowWait = false;

std::uint8_t GetVideoMode() {
  return platform::LowByte(platform::CallInterrupt(platform::kVideoBios, {.ax = 0x0F00}).ax);
}

bool HasEgaOrVga() {
  // One record for all three probes: a register that a probe does not set
  // keeps what the previous call left in it, as the adapter returned it.
  // VGA: size of the video-state buffer.
  platform::Registers registers =
      platform::CallInterrupt(platform::kVideoBios, {.ax = 0x1C00, .cx = 0x0007});
  if (platform::LowByte(registers.ax) == 0x1C) return true;

  registers.ax = 0x1200;  // VGA: enable video addressing
  platform::SetLowByte(registers.bx, 0x32);
  registers = platform::CallInterrupt(platform::kVideoBios, registers);
  if (platform::LowByte(registers.ax) == 0x12) return true;

  platform::SetHighByte(registers.ax, 0x12);  // EGA: information; AL stays as probe 2 left it
  platform::SetLowByte(registers.bx, 0x10);
  registers.cx = 0xFFFF;
  return platform::CallInterrupt(platform::kVideoBios, registers).cx != 0xFFFF;
}

void InitVideo() {
  if (GetVideoMode() == platform::kMonochromeMode) {
    VideoSeg = platform::kMonochromeSegment;
    SnowWait = false;
  } else {
    VideoSeg = platform::kColourSegment;
    SnowWait = !HasEgaOrVga();
  }
}

}  // namespace tamrik
