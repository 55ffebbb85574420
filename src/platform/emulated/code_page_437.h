// Screen cells and files hold code page 437, the PC's character set;
// terminals take UTF-8. One table serves every conversion between the two.
#pragma once

#include <cstdint>
#include <string>

namespace tamrik::host {

// Appends the UTF-8 form of the character that `code` shows on a PC screen.
void AppendUtf8(std::string& out, std::uint8_t code);

// The Unicode character that `code` stands for in text (a file name, a
// parameter): the same as on the screen, except that the bytes below 80h are
// ASCII, control characters included.
char32_t TextCharacter(std::uint8_t code);

// The code page 437 byte for `point`, the reverse of TextCharacter; false
// when code page 437 has no such character.
bool CodeFor(char32_t point, std::uint8_t& code);

}  // namespace tamrik::host
