// Small text helpers every layer uses. They are pure and cannot fail (a
// result too long for its capacity is cut by the text type), so callers
// need no error paths for them: padding, case, trimming, number formatting,
// directory and file-name parts.
#pragma once

#include <cstdint>

#include "text/short_text.h"

namespace tamrik {

// Code page 437 upper case: only a to z change; accented letters stay.
constexpr char UpperChar(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// A command tail is split into words at any control character or space; there
// is no quoting.
constexpr bool IsWordSeparator(char c) {
  return static_cast<unsigned char>(c) <= 0x20;
}

// Exactly `width` characters: the text left-justified, a longer text cut at its end.
Text PadRight(TextView text, std::uint8_t width, char fill);
// Exactly `width` characters: the text right-justified, a longer text cut at its end.
Text PadLeft(TextView text, std::uint8_t width, char fill);
Text UpperText(TextView text);
// Removes `c` at the place that `mode` names: L(eft end), R(ight end), B(oth
// ends) or A(ll); the mode letter is case-insensitive, any other leaves the text.
Text StripChar(char mode, char c, TextView text);
Text IntToText(std::int32_t number);
// The digits of a number known when the program is built: data in the
// program instead of a conversion while it runs.
template <std::uint32_t Number>
inline constexpr ShortText<10> kDecimalText = [] {
  ShortText<10> digits;
  std::uint32_t divisor = 1;
  while (Number / divisor >= 10) divisor *= 10;
  for (; divisor != 0; divisor /= 10) digits.Append(static_cast<char>('0' + Number / divisor % 10));
  return digits;
}();
// A text joined when the program is built, such as a message that quotes a
// limit, kept at its own length: one constant in place of joins while the
// program runs. `kMake` is a lambda that returns the joined text.
template <auto kMake>
inline constexpr ShortText<kMake().Length()> kBuiltText = kMake();
// Without spaces, "/" turned into "\", and ending in "\" exactly when
// `want_backslash` is set; an empty or all-blank directory stays empty. The
// case stays as given: whether file names fold to upper case is the target's
// rule (platform/file_names.h).
ShortText<80> FixDirectory(TextView directory, bool want_backslash);
// The file part of a DOS path as 8.3: name cut to 8, extension (dot included) to 4.
ShortText<12> NameAndExt(TextView path);

}  // namespace tamrik
