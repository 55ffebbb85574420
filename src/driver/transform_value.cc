#include "driver/transform_value.h"

#include <cstdint>

#include "driver/settings.h"
#include "text/text_utilities.h"

namespace tamrik {

namespace {

// Lengths are compared with the text's length as signed 32-bit numbers, so any
// length, however far outside 0..255, has a defined result: a count of zero or
// less keeps nothing, and a count of at least the length keeps everything.
unsigned CountOrZero(std::int32_t count) {
  return count <= 0 ? 0u : static_cast<unsigned>(count);
}

// Padding widths above 255 act as 255: the padded text is cut to the 80
// characters of DataText either way, so the result is the one a wider width
// would give (the text filled up to 80, or 80 fill characters).
std::uint8_t PadWidth(std::int32_t width) {
  return width > 255 ? std::uint8_t{255} : static_cast<std::uint8_t>(width);
}

// The value keeps its place and only starts later: no copy of the text, and
// the general stripper is left to the one caller that needs its other modes.
void StripLeadingZeros() {
  if (Settings.StripZeros != "Y") return;
  const TextView data = Settings.DataText;
  unsigned start = 0;
  while (start < data.Length() && data[start] == '0') ++start;
  Settings.DataText = data.From(start);
}

void TakeSubstring() {
  if (Settings.SubAction == "N") return;
  const TextView data = Settings.DataText;
  const std::int32_t count = Settings.SubLength;
  if (static_cast<std::int32_t>(data.Length()) <= count) return;  // never lengthens
  const unsigned keep = CountOrZero(count);
  if (Settings.SubAction == "R") {
    Settings.DataText = data.From(data.Length() - keep);
  } else {
    Settings.DataText = data.First(keep);
  }
}

void Justify() {
  if (Settings.JustifyAction == "N") return;
  const TextView data = Settings.DataText;
  const std::int32_t width = Settings.JustifyLength;
  const char fill = Settings.PadChar[0];
  if (static_cast<std::int32_t>(data.Length()) > width) {
    // Too long for the width, whichever way it is justified: the right end survives.
    Settings.DataText = data.From(data.Length() - CountOrZero(width));
  } else if (Settings.JustifyAction == "R") {
    Settings.DataText = PadLeft(data, PadWidth(width), fill);
  } else {
    Settings.DataText = PadRight(data, PadWidth(width), fill);
  }
}

}  // namespace

void TransformValue() {
  StripLeadingZeros();
  TakeSubstring();
  Justify();
}

}  // namespace tamrik
