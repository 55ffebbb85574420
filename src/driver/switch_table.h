// The nine switches of a run in one table: which letters the program reads,
// in which order, with which defaults and which values each allows.
// ReadSettings walks it and takes Settings' defaults from it, and the help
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

// Eight bytes a row, the defaults and choices held in the row itself: every
// default is a single character, and no switch offers more than three letters.
struct SwitchRow {
  char letter;        // looked for as written, then in upper case
  bool number;        // a number, else a text
  char default_char;  // the default (for a number, a decimal digit); 0: empty
  SwitchCase text_case;
  std::uint8_t allowed_count;  // 0: any value
  char allowed[3];             // else a choice of one of these letters

  constexpr TextView DefaultValue() const { return TextView(&default_char, default_char != 0); }
  constexpr TextView Allowed() const { return TextView(allowed, allowed_count); }
};

// In reading order, which is also the order in which bad values are
// reported when several are bad.
inline constexpr SwitchRow kSwitchTable[] = {
    {'v', false, 0, SwitchCase::kAsTyped, 0, {}},
    {'n', false, 'X', SwitchCase::kUpper, 0, {}},
    {'j', false, 'N', SwitchCase::kUpper, 3, {'N', 'L', 'R'}},
    {'s', false, 'N', SwitchCase::kUpper, 3, {'N', 'L', 'R'}},
    {'c', false, ' ', SwitchCase::kAsTyped, 0, {}},
    {'z', false, 'N', SwitchCase::kUpper, 2, {'Y', 'N'}},
    {'b', false, '?', SwitchCase::kAsFileNames, 0, {}},
    {'i', true, '8', SwitchCase::kAsTyped, 0, {}},
    {'o', true, '8', SwitchCase::kAsTyped, 0, {}},
};

}  // namespace tamrik
