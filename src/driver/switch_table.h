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

}  // namespace tamrik
