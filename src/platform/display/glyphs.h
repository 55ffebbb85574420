// What the bytes of the screen's cells look like on a display that takes
// Unicode (a terminal in UTF-8, the Windows console in UTF-16): the glyph
// table of the code page that the bytes are in, as a PC with that code
// page's font would show them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tamrik::display {

// The character that each byte shows as.
using Glyphs = std::array<char32_t, 256>;

// Code page 437's glyphs: the PC's own font.
const Glyphs& CodePage437Glyphs();

// Appends the UTF-8 form of `character`, one of a glyph table's.
void AppendUtf8(std::string& out, char32_t character);

}  // namespace tamrik::display
