// Putting the PC of a program run into its start-up state (pc_start.cc).
#pragma once

#include <cstdint>

#include "platform/emulated/emulated_pc.h"

namespace tamrik::emulated {

// The PC of a program run: put into its start-up state, attached and with
// its console started. It lives in static storage, which is zero from the
// start, so only the pages in use are ever touched; being a plain aggregate,
// no constructor runs over all of its megabytes either. Called once.
PcState& StartProgramPc(const PcSetup& setup);

// The PC that the host and Windows programs run on: a VGA without a mouse
// driver, 80 columns by 25 rows in mode 3, or in mode 2 (black and white)
// without `colour`; every cell a blank in `screen_attr`, the cursor at the
// top left. Started as StartProgramPc does.
PcState& StartTargetPc(bool colour, std::uint8_t screen_attr);

}  // namespace tamrik::emulated
