// Switches are a slash, a letter and a value, as in /sL or /i5, anywhere in
// the command text. A switch that is missing or has no value keeps its
// default, so a batch file can give only what it needs. A value that cannot
// be used ends the run with a message; the readers only ever return good
// values.
#pragma once

#include <cstdint>

#include "text/short_text.h"
#include "text/text_utilities.h"

namespace tamrik {

/// The words of a command tail joined by single spaces; empty when there are
/// none. A tail fits a Text whole, so nothing is cut here.
Text JoinParams(TextView tail);

/// Where the switches stand in a command text (its first 80 characters),
/// found in one pass for every letter at once: a program that reads nine
/// switches would otherwise search the text once or twice per letter. It
/// views the text, which must outlive it.
class SwitchPlaces {
 public:
  SwitchPlaces(TextView command_text);  // NOLINT: a command text reads as its places

  /// The raw value of switch `letter`: from after the letter, blanks
  /// skipped, to the next blank; empty when the switch is absent or has no
  /// value. The letter as written wins over its upper case, and the first
  /// occurrence wins over later ones, wherever they stand.
  TextView Value(char letter) const;

 private:
  // The letters and the other characters from "@" to DEL that can follow a
  // "/"; a switch is never another character.
  static constexpr char kFirstLetter = '@';
  static constexpr unsigned kLetters = 64;
  TextView text_;
  std::uint8_t after_slash_[kLetters];  // position + 1 of the first "/" + letter, 0 if none
};

/// The value of text switch `letter` as a view, before any case or cut: its
/// raw value, or `default_value` when it has none. With a non-empty
/// `allowed`, the first character (upper-cased with `upper`) must be one of
/// those letters, or the run ends with the message of a bad value.
TextView ChooseTextValue(const SwitchPlaces& switches, char letter, bool upper, TextView allowed,
                         TextView default_value);

/// Reads switch `letter` into a field of any capacity, which keeps what
/// fits. `default_value` may be the very field that receives the value.
/// With `upper` the value is upper-cased; a non-empty `allowed` makes the
/// switch a choice of one letter among those.
template <unsigned Capacity>
void ReadTextSwitch(const SwitchPlaces& switches, char letter, bool upper, TextView allowed,
                    TextView default_value, ShortText<Capacity>& value) {
  const TextView chosen = ChooseTextValue(switches, letter, upper, allowed, default_value);
  // Written in place, without a copy. The chosen value may be the default
  // that `value` itself holds; character by character, each one is read
  // before its place is written.
  value.Clear();
  if (!upper && chosen.Chars() != value.Chars()) {
    value.Append(chosen);
    return;
  }
  for (unsigned i = 0; i < chosen.Length(); ++i) {
    value.Append(upper ? UpperChar(chosen[i]) : chosen[i]);
  }
}

/// Reads switch `letter` as a number, or `default_value` (decimal digits)
/// when it has none; what the number means is up to the caller.
void ReadNumberSwitch(const SwitchPlaces& switches, char letter, TextView default_value,
                      std::int32_t& value);

/// Numbers are decimal, or hexadecimal after a "$", with an optional sign.
/// A hexadecimal value is a 32-bit pattern ($FFFFFFFF is -1); anything that
/// would not fit 32 bits, or holds a stray character, is refused (false, and
/// `number` keeps what it had).
bool ConvertSwitchNumber(TextView text, std::int32_t& number);

}  // namespace tamrik
