// One run's switch values in a single record that every later step reads.
// ReadSettings fills every field, with the switch table's default where the
// command line gives nothing. Until then the record is empty and zero: as
// such it costs the program file nothing, where defaults would be stored in it.
#pragma once

#include <cstdint>

#include "text/short_text.h"

namespace tamrik {

struct SettingsRecord {
  ShortText<80> BatchDir;      // "?" program dir, "@" current dir
  ShortText<80> DataText;      // rewritten by TransformValue
  ShortText<1> JustifyAction;  // N, L or R
  ShortText<1> PadChar;        // fill character for justification
  ShortText<1> SubAction;      // N, L or R
  ShortText<21> VarName;       // the variable that SETVAR.BAT sets
  ShortText<1> StripZeros;     // Y or N
  std::int32_t JustifyLength = 0;
  std::int32_t SubLength = 0;
};

extern SettingsRecord Settings;

}  // namespace tamrik
