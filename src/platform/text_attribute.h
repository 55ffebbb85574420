// The sixteen colours of the PC's text palette and the attribute byte that a
// screen cell carries: foreground in bits 0-3, background in bits 4-6, and
// bit 7 for blink (or a bright background, where the adapter is set so).
#pragma once

#include <cstdint>

namespace tamrik {

enum PaletteColour : std::uint8_t {
  kBlack,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGrey,
  kDarkGrey,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite,
};

// background * 16 + foreground, cut to a byte; nothing is masked, so a
// foreground above 15 spills into the background as the hardware would see it.
constexpr std::uint8_t MakeAttr(std::uint8_t foreground, std::uint8_t background) {
  return static_cast<std::uint8_t>((background * 16) | foreground);
}

// A new foreground keeps the background; bit 7 comes with the colour, so a
// colour of 16 or more switches blink on.
constexpr std::uint8_t WithForeground(std::uint8_t attribute, std::uint8_t colour) {
  return static_cast<std::uint8_t>((attribute & 0x70) | (colour & 0x8F));
}

// A new background keeps the foreground and blink; only the three low bits of
// the colour fit.
constexpr std::uint8_t WithBackground(std::uint8_t attribute, std::uint8_t colour) {
  return static_cast<std::uint8_t>((attribute & 0x8F) | (colour & 7) << 4);
}

static_assert(MakeAttr(kYellow, kRed) == 0x4E);
static_assert(WithForeground(0x9F, kLightRed) == 0x1C);
static_assert(WithBackground(0x8F, kBlue) == 0x9F);

}  // namespace tamrik
