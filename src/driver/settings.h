// One run's switch values in a single record that every later step reads.
// Each field starts at its switch's default from the switch table, which
// is also what the switch reader gives when the command line gives nothing.
#pragma once

#include <cstdint>

#include "driver/switch_table.h"
#include "text/short_text.h"

namespace tamrik {

struct SettingsRecord {
  ShortText<80> BatchDir = SwitchDefault('b');      // "?" program dir, "@" current dir
  ShortText<80> DataText = SwitchDefault('v');      // rewritten by TransformValue
  ShortText<1> JustifyAction = SwitchDefault('j');  // N, L or R
  ShortText<1> PadChar = SwitchDefault('c');        // fill character for justification
  ShortText<1> SubAction = SwitchDefault('s');      // N, L or R
  ShortText<21> VarName = SwitchDefault('n');       // the variable that SETVAR.BAT sets
  ShortText<1> StripZeros = SwitchDefault('z');     // Y or N
  std::int32_t JustifyLength = SwitchNumberDefault('o');
  std::int32_t SubLength = SwitchNumberDefault('i');
};

extern SettingsRecord Settings;

}  // namespace tamrik
