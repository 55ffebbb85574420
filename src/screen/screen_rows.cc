/*
 * Rows byte plus one from the BIOS data area; anything but 43 or 50 gives 25.
 */
#include "screen/screen_rows.h"

#include "platform/machine.h"

namespace tamrik {

std::uint8_t ScreenRows() {
  const auto rows = static_cast<std::uint8_t>(
      platform::PeekByte(platform::kBiosDataSegment, platform::kBdaRows) + 1);
  return (rows == 43 || rows == 50) ? rows : std::uint8_t{25};
}

}  // namespace tamrik
