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

// The byte with which the program marks its own lines (the record of
// DEBUG.TXT, the line that says the record failed): code page 437's light
// shade.
inline constexpr std::uint8_t kMarkByte = 0xB0;

// Code page 437's glyphs: the PC's own font.
const Glyphs& CodePage437Glyphs();

// The glyphs of a code page of one byte a character, from its characters for
// the bytes 80h to FFh in `upper` (0 for a byte that it leaves undefined,
// which then shows as in code page 437). Below 80h every PC font draws the
// same glyphs, the graphic characters of the control bytes included, so
// those come from code page 437. So does kMarkByte: a cell does not say
// whether its byte is the program's mark or a character of the data, and
// the mark must read the same in every code page; in the few code pages
// whose byte B0h is no light shade (such as the degree sign of 1252), that
// character shows as the shade on the screen, though the files hold it.
Glyphs CodePageGlyphs(const std::array<char32_t, 128>& upper);

// Appends the UTF-8 form of `character`, one of a glyph table's.
void AppendUtf8(std::string& out, char32_t character);

}  // namespace tamrik::display
