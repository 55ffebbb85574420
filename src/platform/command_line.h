// The command line as DOS gives it: parameter n (from 1) is the n-th run of
// characters above 20h in the command tail, anything else separating, with no
// quoting. Parameter 0 is the program file's full path (empty when unknown).
#pragma once

#include <cstdint>

#include "text/short_text.h"

namespace tamrik::platform {

// The command tail as the program was given it, before any splitting.
TextView RawCommandTail();

std::uint8_t ParamCount();
// Empty for an index past the last parameter.
Text ParamStr(std::uint8_t index);

}  // namespace tamrik::platform
