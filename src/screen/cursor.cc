#include "screen/cursor.h"

#include "platform/machine.h"
#include "screen/video_adapter.h"

namespace tamrik {

bool CursorOn = true;

namespace {

void SetCursorShape(std::uint8_t start_line, std::uint8_t end_line) {
  platform::Registers registers;
  registers.ax = 0x0100;
  registers.cx = platform::MakeWord(start_line, end_line);
  platform::CallInterrupt(platform::kVideoBios, registers);
}

// A two-line underline at the bottom of the character cell: the monochrome
// adapter's cells are 14 lines high, the colour adapters' 8.
void NormalCursor() {
  if (VideoSeg == platform::kMonochromeSegment) {
    SetCursorShape(12, 13);
  } else {
    SetCursorShape(6, 7);
  }
}

}  // namespace

bool ShowCursor(bool on) {
  const bool previous = CursorOn;
  if (on) {
    NormalCursor();
  } else {
    SetCursorShape(platform::kCursorHidden, 0);
  }
  CursorOn = on;
  return previous;
}

}  // namespace tamrik
