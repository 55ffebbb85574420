/*
 * Each result is built by appending into a fresh Text or smaller ShortText and returned by value,
 * so the append rules cut overlong results and nothing here checks length. FixDirectory and
 * NameAndExt look only at the first 80 characters of their input.
 */
#include "text/text_utilities.h"

namespace tamrik {

namespace {

Text Filled(std::uint8_t width, char fill) {
  Text result;
  for (unsigned i = 0; i < width; ++i) result.Append(fill);
  return result;
}

}  // namespace

Text PadRight(TextView text, std::uint8_t width, char fill) {
  // The cut comes first, so a longer text skips the loop: "abcdef" at width 4 gives "abcd".
  Text result = text.First(width);
  for (unsigned i = result.Length(); i < width; ++i) result.Append(fill);
  return result;
}

Text PadLeft(TextView text, std::uint8_t width, char fill) {
  // Handled first so that width - Length() below cannot wrap: "abc" at width 5 with '0' gives
  // "00abc".
  if (text.Length() > width) return text.First(width);
  Text result = Filled(static_cast<std::uint8_t>(width - text.Length()), fill);
  result.Append(text);
  return result;
}

Text UpperText(TextView text) {
  Text result;
  for (unsigned i = 0; i < text.Length(); ++i) result.Append(UpperChar(text[i]));
  return result;
}

Text StripChar(char mode, char c, TextView text) {
  const char upper_mode = UpperChar(mode);
  unsigned start = 0;
  unsigned end = text.Length();
  if (upper_mode == 'L' || upper_mode == 'B') {
    while (start < end && text[start] == c) ++start;
  }
  if (upper_mode == 'R' || upper_mode == 'B') {
    while (end > start && text[end - 1] == c) --end;
  }
  // L, R and B return the kept range of the input, so mode 'b' on "  ab " gives "ab"; an unknown
  // mode leaves start and end at the ends.
  if (upper_mode != 'A') return text.From(start).First(end - start);
  Text result;
  for (unsigned i = 0; i < text.Length(); ++i) {
    if (text[i] != c) result.Append(text[i]);
  }
  return result;
}

Text IntToText(std::int32_t number) {
  // Work on the magnitude as unsigned so that -2147483648 needs no special case.
  std::uint32_t magnitude =
      number < 0 ? 0u - static_cast<std::uint32_t>(number) : static_cast<std::uint32_t>(number);
  // Ten places hold the largest magnitude, 2147483648. Digits come out lowest first, so -305
  // stores 5, 0, 3 and reads back as "-305".
  char digits[10];
  unsigned count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  Text result;
  if (number < 0) result.Append('-');
  while (count > 0) result.Append(digits[--count]);
  return result;
}

ShortText<80> FixDirectory(TextView directory, bool want_backslash) {
  // Mode A removes every space, inner ones too.
  ShortText<80> result = StripChar('A', ' ', directory.First(80));
  if (result.Empty()) return result;
  for (unsigned i = 0; i < result.Length(); ++i) {
    if (result[i] == '/') result.Set(i, '\\');
  }
  // The empty return above leaves a last character to test: "c:/dos/" gives "c:\dos" when no
  // backslash is wanted.
  const bool ends_in_backslash = result[result.Length() - 1] == '\\';
  if (ends_in_backslash && !want_backslash) result.Truncate(result.Length() - 1);
  if (!ends_in_backslash && want_backslash) result.Append('\\');
  return result;
}

ShortText<12> NameAndExt(TextView path) {
  path = path.First(80);
  unsigned file_start = path.Length();
  // Stops after the last backslash or colon, so "C:\DOS\EDIT.COM" gives "EDIT.COM".
  while (file_start > 0 && path[file_start - 1] != '\\' && path[file_start - 1] != ':') {
    --file_start;
  }
  const TextView file = path.From(file_start);
  const int dot = file.Find('.');
  if (dot < 0) return file.First(8);
  const auto dot_at = static_cast<unsigned>(dot);
  // The first dot splits name from extension: "LONGFILENAME.TEXT" gives "LONGFILE.TEX".
  return file.First(dot_at).First(8) + file.From(dot_at).First(4);
}

}  // namespace tamrik
