// The values of the nine command-line switches of one run. The switch reader
// fills every field once; the initial values below are also the defaults that
// a missing or empty switch leaves in place.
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
