// Screen cells and files hold code page 437, the PC's character set; the
// host converts its parameters and file names with it, and the screen's
// glyphs (display/glyphs.h) start from it. One table serves every
// conversion.
#pragma once

#include <cstdint>

namespace tamrik::emulated {

// The Unicode character that `code` shows as on a PC screen: bytes 1 to 31
// and 127 are the PC's graphic characters, byte 0 a blank.
char32_t ScreenCharacter(std::uint8_t code);

// The Unicode character that `code` stands for in text (a file name, a
// parameter): the same as on the screen, except that the bytes below 80h are
// ASCII, control characters included.
char32_t TextCharacter(std::uint8_t code);

// The code page 437 byte for `point`, the reverse of TextCharacter; false
// when code page 437 has no such character.
bool CodeFor(char32_t point, std::uint8_t& code);

}  // namespace tamrik::emulated
