// The command tail, the program's path and the environment between UTF-16
// and the OEM code page; see command_line.h.
#include "platform/windows/command_line.h"

#include <cstdio>

#include "platform/emulated/runtime.h"
#include "platform/windows/win32.h"
#include "text/text_utilities.h"

namespace tamrik::windows {

namespace {

bool IsBlank(wchar_t c) {
  return c == L' ' || c == L'\t';
}

// One character's worth of UTF-16: a surrogate pair, or one unit.
std::size_t CharacterLength(std::wstring_view wide, std::size_t at) {
  const bool high = wide[at] >= 0xD800 && wide[at] <= 0xDBFF;
  const bool low_follows = at + 1 < wide.size() && wide[at + 1] >= 0xDC00 && wide[at + 1] <= 0xDFFF;
  return high && low_follows ? 2 : 1;
}

// Converts all of `wide` into a code page of one byte a character; false
// when a character could not be held.
bool Convert(std::wstring_view wide, unsigned code_page, std::string& text) {
  text.clear();
  if (wide.empty()) return true;
  BOOL used_default = FALSE;
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, wide.data(), size,
                                         nullptr, 0, nullptr, &used_default);
  if (length <= 0 || used_default) return false;
  text.resize(static_cast<std::size_t>(length));
  WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, wide.data(), size, text.data(), length,
                      nullptr, &used_default);
  return !used_default;
}

std::string Named(std::wstring_view character) {
  unsigned point = character[0];
  if (character.size() == 2) point = 0x10000 + ((point - 0xD800) << 10) + (character[1] - 0xDC00u);
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", point);
  return name;
}

}  // namespace

std::wstring_view TailAfterProgramName(std::wstring_view command_line) {
  bool quoted = false;
  std::size_t at = 0;
  for (; at < command_line.size(); ++at) {
    const wchar_t c = command_line[at];
    if (c == L'"') {
      quoted = !quoted;
    } else if (!quoted && (IsBlank(c) || c == L'/')) {
      break;
    }
  }
  return command_line.substr(at);
}

unsigned ConsoleCodePage() {
  unsigned code_page = GetConsoleOutputCP();
  if (code_page == 0) code_page = GetConsoleCP();
  return code_page != 0 ? code_page : GetOEMCP();
}

bool SingleByte(unsigned code_page) {
  CPINFO info{};
  return GetCPInfo(code_page, &info) && info.MaxCharSize == 1;
}

std::string UsableCharacters(unsigned code_page) {
  const std::string number = std::to_string(code_page);
  if (SingleByte(code_page)) return "Only characters of code page " + number + " can be used";
  return "Only ASCII characters can be used with code page " + number;
}

bool ToCodePage(std::wstring_view wide, unsigned code_page, std::string& text,
                std::string& refused) {
  if (!SingleByte(code_page)) {
    text.clear();
    for (std::size_t at = 0; at < wide.size(); ++at) {
      if (wide[at] >= 0x80) {
        refused = Named(wide.substr(at, CharacterLength(wide, at)));
        return false;
      }
      text += static_cast<char>(wide[at]);
    }
    return true;
  }
  if (Convert(wide, code_page, text)) return true;
  // Character by character, to find the first one that cannot be held.
  text.clear();
  for (std::size_t at = 0; at < wide.size();) {
    const std::wstring_view character = wide.substr(at, CharacterLength(wide, at));
    std::string converted;
    if (!Convert(character, code_page, converted)) {
      refused = Named(character);
      return false;
    }
    text += converted;
    at += character.size();
  }
  return true;
}

std::wstring FromCodePage(std::string_view text, unsigned code_page) {
  if (text.empty()) return std::wstring();
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(code_page, 0, text.data(), size, nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(code_page, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::vector<std::string> DosEnvironment(const wchar_t* block, unsigned code_page) {
  std::vector<std::string> environment;
  for (const wchar_t* entry = block; *entry != L'\0';) {
    const std::wstring_view wide(entry);
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(code_page, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) {
      WideCharToMultiByte(code_page, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    }
    const unsigned name_length = emulated::EnvironmentNameLength(text);
    for (unsigned i = 0; i < name_length; ++i) text[i] = UpperChar(text[i]);
    environment.push_back(text);
    entry += wide.size() + 1;
  }
  return environment;
}

}  // namespace tamrik::windows
