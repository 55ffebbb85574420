// Screen cells and files hold code page 437, the PC's character set;
// terminals take UTF-8. One table serves every conversion between the two.
#pragma once

#include <cstdint>
#include <string>

namespace tamrik::host {

// Appends the UTF-8 form of the character that `code` shows on a PC screen.
void AppendUtf8(std::string& out, std::uint8_t code);

}  // namespace tamrik::host
