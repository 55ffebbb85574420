#include "driver/switch_reader.h"

#include "console/fatal_exit.h"
#include "platform/program_end.h"
#include "text/text_utilities.h"

namespace tamrik {

namespace {

constexpr int DigitValue(char c, bool hexadecimal) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hexadecimal) return -1;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

Text JoinParams(TextView tail) {
  // Word by word, so that each word is one append.
  Text joined;
  unsigned at = 0;
  for (;;) {
    while (at < tail.Length() && IsWordSeparator(tail[at])) ++at;
    if (at == tail.Length()) return joined;
    const unsigned start = at;
    while (at < tail.Length() && !IsWordSeparator(tail[at])) ++at;
    if (!joined.Empty()) joined.Append(' ');
    joined.Append(tail.From(start).First(at - start));
  }
}

SwitchPlaces::SwitchPlaces(TextView command_text) : text_(command_text.First(80)) {
  for (std::uint8_t& place : after_slash_) place = 0;
  // Backwards, so that the first occurrence is the one left standing.
  for (unsigned at = text_.Length(); at-- > 1;) {
    const auto letter = static_cast<unsigned>(static_cast<unsigned char>(text_[at]) - kFirstLetter);
    if (text_[at - 1] == '/' && letter < kLetters)
      after_slash_[letter] = static_cast<std::uint8_t>(at + 1);
  }
}

TextView SwitchPlaces::Value(char letter) const {
  auto place = [this](char c) -> unsigned {
    const auto index = static_cast<unsigned>(static_cast<unsigned char>(c) - kFirstLetter);
    return index < kLetters ? after_slash_[index] : 0u;
  };
  unsigned at = place(letter);
  if (at == 0) at = place(UpperChar(letter));
  if (at == 0) return {};
  while (at < text_.Length() && text_[at] == ' ') ++at;
  unsigned end = at;
  while (end < text_.Length() && text_[end] != ' ') ++end;
  return text_.From(at).First(end - at);
}

TextView ChooseTextValue(const SwitchPlaces& switches, char letter, bool upper, TextView allowed,
                         TextView default_value) {
  const TextView allowed_letters = allowed.First(40);
  const TextView raw = switches.Value(letter);
  const TextView chosen = raw.Empty() ? default_value.First(80) : raw;
  if (!allowed_letters.Empty()) {
    // An empty value cannot be one of the letters; callers never cause it.
    if (chosen.Empty() || !allowed_letters.Contains(upper ? UpperChar(chosen[0]) : chosen[0])) {
      FatalExit(platform::kExitError, "Invalid /" + OneChar(UpperChar(letter)) + " value",
                "Must be one of the following:  " + allowed_letters);
    }
    return chosen.First(1);
  }
  return chosen;
}

void ReadNumberSwitch(const SwitchPlaces& switches, char letter, TextView default_value,
                      std::int32_t& value) {
  const TextView given = switches.Value(letter);
  // A default is plain decimal digits, which always convert.
  const TextView text = given.Empty() ? default_value : given;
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
