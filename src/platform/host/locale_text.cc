// Parameters, the program's path and file names between the locale's
// encoding and code page 437; see locale_text.h.
#include "platform/host/locale_text.h"

#include <climits>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "platform/emulated/code_page_437.h"

namespace tamrik::host {

using emulated::CodeFor;
using emulated::TextCharacter;

namespace {

bool encoding_wanted = false;
bool encoding_taken = false;

// Plain ASCII reads the same in code page 437 and in every locale's
// encoding, so the locale is only looked at for text beyond it: most runs
// never pay for loading it.
bool Ascii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Whether the host's bytes pass unchanged: the C and POSIX locales, and
// any run that never took an encoding from the environment.
bool Unconverted() {
  if (encoding_wanted && !encoding_taken) {
    std::setlocale(LC_CTYPE, "");
    encoding_taken = true;
  }
  const char* name = std::setlocale(LC_CTYPE, nullptr);
  return name == nullptr || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
}

std::string Named(const char* format, unsigned value) {
  char name[16];
  std::snprintf(name, sizeof name, format, value);
  return name;
}

}  // namespace

void UseEnvironmentEncoding() {
  encoding_wanted = true;
}

bool ToCodePage437(std::string_view text, std::string& dos, std::string& refused) {
  dos.clear();
  if (Ascii(text) || Unconverted()) {
    dos = text;
    return true;
  }
  std::mbstate_t state{};
  std::size_t at = 0;
  while (at < text.size()) {
    wchar_t wide = 0;
    const std::size_t used = std::mbrtowc(&wide, text.data() + at, text.size() - at, &state);
    // A broken or cut-off sequence: the byte where it starts is named.
    if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) {
      refused = Named("byte %02Xh", static_cast<unsigned char>(text[at]));
      return false;
    }
    std::uint8_t code = 0;
    if (!CodeFor(static_cast<char32_t>(wide), code)) {
      refused = Named("U+%04X", static_cast<unsigned>(wide));
      return false;
    }
    dos += static_cast<char>(code);
    at += used == 0 ? 1 : used;  // 0: a zero byte, which is one byte long
  }
  return true;
}

std::string FromCodePage437(std::string_view dos) {
  if (Ascii(dos) || Unconverted()) return std::string(dos);
  std::string text;
  std::mbstate_t state{};
  for (const char byte : dos) {
    char bytes[MB_LEN_MAX];
    const char32_t point = TextCharacter(static_cast<std::uint8_t>(byte));
    const std::size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(point), &state);
    if (length == static_cast<std::size_t>(-1)) {
      text += byte;
      state = std::mbstate_t{};
    } else {
      text.append(bytes, length);
    }
  }
  return text;
}

}  // namespace tamrik::host
