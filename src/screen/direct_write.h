// Writing straight into screen memory, for messages that must appear at a
// fixed place whatever the console's cursor and colours are doing; those are
// left untouched. A cell is a character byte and an attribute byte, 80 to a
// row. Nothing is clipped, so callers keep texts inside the row they mean.
#pragma once

#include <cstdint>

#include "platform/text_attribute.h"
#include "text/short_text.h"

namespace tamrik {

void PutText(std::uint8_t column, std::uint8_t row, std::uint8_t foreground,
             std::uint8_t background, TextView text);
// Column and row count from 1. The address stays inside the screen's
// segment whatever they are, so a bad position cannot write elsewhere.
void PutAttrText(std::uint8_t column, std::uint8_t row, std::uint8_t attribute, TextView text);

// The wait before each store when SnowWait is set (see direct_write.cc).
void WaitForRetrace();

}  // namespace tamrik
