#include "screen/cursor.h"

#include "platform/machine.h"
#include "screen/video_adapter.h"

namespace tamrik {

bool CursorOn = true;

namespace {

void SetCursorShape(platform::CursorShape shape) {
  platform::CallInterrupt(platform::kVideoBios,
                          {.ax = 0x0100, .cx = platform::MakeWord(shape.start, shape.end)});
}

// A two-line underline at the bottom of the character cell.
void NormalCursor() {
  SetCursorShape(VideoSeg == platform::kMonochromeSegment ? platform::kNormalMonochromeCursor
                                                          : platform::kColourCursor);
}

}  // namespace

bool ShowCursor(bool on) {
  const bool previous = CursorOn;
  if (on) {
    NormalCursor();
  } else {
    SetCursorShape({platform::kCursorHidden, 0});
  }
  CursorOn = on;
  return previous;
}

}  // namespace tamrik
