// The nine switches of a run in one table: which letters the program reads,
// in which order, with which defaults and which values each allows.
// ReadSettings walks it, Settings starts from its defaults, and the help
// screen's test holds the help text against it, so that a change here is a
// change everywhere.
#pragma once

#include <cstdint>

#include "text/short_text.h"

namespace tamrik {

enum class SwitchCase : std::uint8_t {
  kAsTyped,
  kUpper,
  kAsFileNames,  // upper-cased where the system's file names are
};

struct SwitchRow {
  char letter;             // looked for as written, then in upper case
  bool number;             // a number, else a text
  TextView default_value;  // for a number, in decimal
  TextView allowed;        // a choice of one of these letters; empty: any value
  SwitchCase text_case;
};

// In reading order, which is also the order in which bad values are
// reported when several are bad.
inline constexpr SwitchRow kSwitchTable[] = {
    {'v', false, "", "", SwitchCase::kAsTyped},      {'n', false, "X", "", SwitchCase::kUpper},
    {'j', false, "N", "NLR", SwitchCase::kUpper},    {'s', false, "N", "NLR", SwitchCase::kUpper},
    {'c', false, " ", "", SwitchCase::kAsTyped},     {'z', false, "N", "YN", SwitchCase::kUpper},
    {'b', false, "?", "", SwitchCase::kAsFileNames}, {'i', true, "8", "", SwitchCase::kAsTyped},
    {'o', true, "8", "", SwitchCase::kAsTyped},
};

constexpr const SwitchRow& SwitchFor(char letter) {
  for (const SwitchRow& row : kSwitchTable) {
    if (row.letter == letter) return row;
  }
  return kSwitchTable[0];  // never reached for a letter of the table
}

constexpr TextView SwitchDefault(char letter) {
  return SwitchFor(letter).default_value;
}

// A number switch's default as a number (its text is plain decimal digits).
constexpr std::int32_t SwitchNumberDefault(char letter) {
  const TextView text = SwitchDefault(letter);
  std::int32_t number = 0;
  for (unsigned i = 0; i < text.Length(); ++i) number = number * 10 + (text[i] - '0');
  return number;
}

}  // namespace tamrik
