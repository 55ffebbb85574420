#include "screen/direct_write.h"

#include "platform/machine.h"
#include "screen/video_adapter.h"

namespace tamrik {

namespace {

constexpr std::uint8_t kHorizontalRetrace = 0x01;
constexpr std::uint8_t kVerticalRetrace = 0x08;

}  // namespace

// Waits for a moment when the adapter does not read its memory: a vertical
// retrace at once, or else the start of the next horizontal retrace (one that
// is already under way may be too short for the store).
void WaitForRetrace() {
  for (;;) {
    const std::uint8_t status = platform::ReadPort(platform::kStatusPort);
    if (status & kVerticalRetrace) return;
    if (!(status & kHorizontalRetrace)) break;
  }
  while (!(platform::ReadPort(platform::kStatusPort) & kHorizontalRetrace)) {
  }
}

// Out of line: in the DOS program a copy at each caller costs more than
// the call.
[[gnu::noinline]] void PutText(std::uint8_t column, std::uint8_t row, std::uint8_t foreground,
                               std::uint8_t background, TextView text) {
  PutAttrText(column, row, MakeAttr(foreground, background), text);
}

void PutAttrText(std::uint8_t column, std::uint8_t row, std::uint8_t attribute, TextView text) {
  auto offset = platform::CellOffset(row - 1u, column - 1u);
  for (unsigned i = 0; i < text.Length(); ++i) {
    const auto cell = platform::MakeWord(attribute, static_cast<std::uint8_t>(text[i]));
    if (SnowWait) {
      platform::DisableInterrupts();
      WaitForRetrace();
      platform::PokeWord(VideoSeg, offset, cell);
      platform::EnableInterrupts();
    } else {
      platform::PokeWord(VideoSeg, offset, cell);
    }
    offset = static_cast<std::uint16_t>(offset + 2);
  }
}

}  // namespace tamrik
