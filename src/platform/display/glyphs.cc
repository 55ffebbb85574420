// The glyph tables of the screen's code pages.
#include "platform/display/glyphs.h"

#include "platform/emulated/code_page_437.h"

namespace tamrik::display {

const Glyphs& CodePage437Glyphs() {
  static const Glyphs glyphs = [] {
    Glyphs table{};
    for (unsigned byte = 0; byte < table.size(); ++byte) {
      table[byte] = emulated::ScreenCharacter(static_cast<std::uint8_t>(byte));
    }
    return table;
  }();
  return glyphs;
}

Glyphs CodePageGlyphs(const std::array<char32_t, 128>& upper) {
  Glyphs table = CodePage437Glyphs();
  for (unsigned byte = 0x80; byte < table.size(); ++byte) {
    if (byte != kMarkByte && upper[byte - 0x80] != 0) table[byte] = upper[byte - 0x80];
  }
  return table;
}

void AppendUtf8(std::string& out, char32_t character) {
  const auto point = static_cast<unsigned>(character);
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | point >> 6);
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | point >> 12);
    out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

}  // namespace tamrik::display
