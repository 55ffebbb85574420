#include "screen/screen_rows.h"

#include "platform/machine.h"

namespace tamrik {

std::uint8_t ScreenRows() {
  const auto rows = static_cast<std::uint8_t>(platform::PeekByte(0x0040, 0x0084) + 1);
  return (rows == 43 || rows == 50) ? rows : std::uint8_t{25};
}

}  // namespace tamrik
