// One run's switch values in a single record that every later step reads.
// The initial values double as the defaults, which keeps each default in one
// place: the switch reader writes a field only when the command line gives
// it something.
#pragma once

#include <cstdint>

#include "text/short_text.h"

namespace tamrik {

struct SettingsRecord {
  ShortText<80> BatchDir = "?";      // /b  "?" program dir, "@" current dir, else a directory
  ShortText<80> DataText;            // /v  the data; rewritten by TransformValue
  ShortText<1> JustifyAction = "N";  // /j  N, L or R
  ShortText<1> PadChar = " ";        // /c  fill character for justification
  ShortText<1> SubAction = "N";      // /s  N, L or R
  ShortText<21> VarName = "X";       // /n  the variable that SETVAR.BAT sets
  ShortText<1> StripZeros = "N";     // /z  Y or N
  std::int32_t JustifyLength = 8;    // /o
  std::int32_t SubLength = 8;        // /i
};

extern SettingsRecord Settings;

}  // namespace tamrik
