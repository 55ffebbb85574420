// The reader of command-line switches, "/" + letter + value, as in /sL or /i5.
// The parameters are joined into one command text of at most 80 characters;
// each switch is then looked up by its letter, with a default for a missing
// or empty value. A bad value ends the run through FatalExit with exit code
// 255; the readers return only with a good value.
#pragma once

#include <cstdint>

#include "text/short_text.h"

namespace tamrik {

/// The words of a command tail joined by single spaces and cut to 80
/// characters; empty when there are none.
ShortText<80> JoinParams(TextView tail);

/// The value of switch `letter` in `command_text` (cut to 80): found as
/// "/" + letter, else as "/" + upper-case letter; it starts after the letter
/// and any spaces, and runs up to the next space. A missing or empty value
/// gives `default_value`, which is copied before `value` is written, so the
/// two may be the same field. With `upper` the value is upper-cased. With
/// non-empty `allowed` letters (cut to 40) only the first character is kept,
/// and one that is not among them ends the run.
void ReadTextSwitch(TextView command_text, char letter, bool upper, TextView allowed,
                    TextView default_value, ShortText<80>& value);

/// The value of switch `letter` as a 32-bit number (see ConvertSwitchNumber);
/// a value that does not convert ends the run. No bounds beyond the type's.
void ReadNumberSwitch(TextView command_text, char letter, std::int32_t default_value,
                      std::int32_t& value);

/// Converts a switch value: leading spaces, an optional "+" or "-", then
/// decimal digits (-2147483648 to 2147483647) or "$" and hexadecimal digits
/// (at most 32 significant bits, taken as a two's-complement pattern, so
/// $FFFFFFFF is -1, and negated by a "-"), and nothing after. False, with
/// `number` untouched, for anything else.
bool ConvertSwitchNumber(TextView text, std::int32_t& number);

}  // namespace tamrik
