// Texts written straight into text screen memory at a column and row, without
// the console: its cursor and attribute are neither used nor changed. Every
// row is 80 cells of two bytes (character, then attribute). There is no
// clipping: a text goes on past column 80 into the next row, and past the last
// row into screen memory that is not shown.
#pragma once

#include <cstdint>

#include "text/short_text.h"

namespace tamrik {

// (background * 16) OR foreground, cut to a byte; nothing is masked.
constexpr std::uint8_t MakeAttr(std::uint8_t foreground, std::uint8_t background) {
  return static_cast<std::uint8_t>((background * 16) | foreground);
}

void PutText(std::uint8_t column, std::uint8_t row, std::uint8_t foreground,
             std::uint8_t background, TextView text);
// Column and row count from 1; the offset is computed in 16 bits, so row 0 or
// column 0 wrap around within the screen segment.
void PutAttrText(std::uint8_t column, std::uint8_t row, std::uint8_t attribute, TextView text);

// The wait before each store when SnowWait is set (see direct_write.cc).
void WaitForRetrace();

}  // namespace tamrik
