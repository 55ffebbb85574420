#include "driver/switch_reader.h"

#include "console/fatal_exit.h"
#include "platform/program_end.h"
#include "text/text_utilities.h"

namespace tamrik {

namespace {

// Zero-based position of the switch in the command text, or -1: the letter as
// given wins over its upper case wherever the two stand.
int FindSwitch(TextView command_text, char letter) {
  const char as_given[] = {'/', letter};
  const int found = command_text.Find(TextView(as_given, 2));
  if (found >= 0) return found;
  const char upper[] = {'/', UpperChar(letter)};
  return command_text.Find(TextView(upper, 2));
}

// The characters after the letter without spaces at either end, up to the
// first space in between; empty when the switch is absent or stands last.
ShortText<80> RawValue(TextView command_text, char letter) {
  const int found = FindSwitch(command_text, letter);
  if (found < 0) return {};
  const Text stripped = StripChar('B', ' ', command_text.From(static_cast<unsigned>(found) + 2));
  const int space = stripped.View().Find(' ');
  return space < 0 ? stripped.View() : stripped.View().First(static_cast<unsigned>(space));
}

constexpr int DigitValue(char c, bool hexadecimal) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hexadecimal) return -1;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

Text JoinParams(TextView tail) {
  Text joined;
  bool in_word = false;
  for (unsigned at = 0; at < tail.Length(); ++at) {
    const bool separator = IsWordSeparator(tail[at]);
    if (!separator && !in_word && !joined.Empty()) joined.Append(' ');
    if (!separator) joined.Append(tail[at]);
    in_word = !separator;
  }
  return joined;
}

void ReadTextSwitch(TextView command_text, char letter, bool upper, TextView allowed,
                    TextView default_value, ShortText<80>& value) {
  // Views of what the caller gave, cut as a copy into fields of these
  // capacities would cut them; `value` is written only at the end, so a
  // default that is the very field stays intact until it has been read.
  const TextView command = command_text.First(80);
  const TextView allowed_letters = allowed.First(40);

  ShortText<80> result = RawValue(command, letter);
  if (result.Empty()) result = default_value;
  if (upper) result = UpperText(result);
  if (!allowed_letters.Empty()) {
    result.Truncate(1);
    // An empty value cannot be one of the letters; callers never cause it.
    if (result.Empty() || !allowed_letters.Contains(result[0])) {
      FatalExit(platform::kExitError, "Invalid /" + OneChar(UpperChar(letter)) + " value",
                "Must be one of the following:  " + allowed_letters);
    }
  }
  value = result;
}

void ReadNumberSwitch(TextView command_text, char letter, std::int32_t default_value,
                      std::int32_t& value) {
  ShortText<80> text;
  ReadTextSwitch(command_text, letter, false, "", IntToText(default_value), text);
  if (!ConvertSwitchNumber(text, value)) {
    FatalExit(platform::kExitError,
              "Non-numeric value for /" + OneChar(UpperChar(letter)) + " parameter", text);
  }
}

bool ConvertSwitchNumber(TextView text, std::int32_t& number) {
  unsigned at = 0;
  while (at < text.Length() && text[at] == ' ') ++at;
  bool negative = false;
  if (at < text.Length() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  const bool hexadecimal = at < text.Length() && text[at] == '$';
  if (hexadecimal) ++at;
  if (at == text.Length()) return false;  // no digits

  // The magnitude is built unsigned and checked before every step, so that
  // nothing overflows; -2147483648 is the one magnitude that only a "-" allows.
  const std::uint32_t decimal_limit = negative ? 2147483648u : 2147483647u;
  std::uint32_t magnitude = 0;
  for (; at < text.Length(); ++at) {
    const int digit = DigitValue(text[at], hexadecimal);
    if (digit < 0) return false;
    const auto digit_value = static_cast<std::uint32_t>(digit);
    if (hexadecimal) {
      if (magnitude > 0x0FFFFFFFu) return false;  // a 33rd significant bit
      magnitude = magnitude << 4 | digit_value;
    } else {
      if (magnitude > (decimal_limit - digit_value) / 10) return false;
      magnitude = magnitude * 10 + digit_value;
    }
  }
  // Negating in unsigned arithmetic and converting keeps the two's-complement
  // pattern: 80000000h stays -2147483648 either way.
  const std::uint32_t pattern = negative ? std::uint32_t{0} - magnitude : magnitude;
  number = static_cast<std::int32_t>(pattern);
  return true;
}

}  // namespace tamrik
