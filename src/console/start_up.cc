#include "console/start_up.h"

#include <cstdint>

#include "console/console_output.h"
#include "console/debug_log.h"
#include "console/program_dir.h"
#include "platform/console.h"
#include "platform/program_end.h"
#include "screen/cursor.h"

namespace tamrik {

namespace {

bool initialised = false;
platform::ExitProcedure previous_exit_procedure = nullptr;

// The text modes that show no colour: 40- and 80-column black and white and
// monochrome, the last two also with more than 25 rows (mode + 256).
bool IsColourMode(std::uint16_t mode) {
  return mode != 0 && mode != 2 && mode != 7 && mode != 258 && mode != 263;
}

}  // namespace

void InitEnvironment() {
  if (initialised) return;
  initialised = true;

  StartAttr = platform::TextAttr();
  if (IsColourMode(platform::StartupMode())) {
    ColourMode = true;
  } else {
    UseMonoColours();
  }

  FindProgramDir();

  previous_exit_procedure = platform::ExitProc;
  platform::ExitProc = ExitHandler;
}

void ExitHandler() {
  platform::ExitProc = previous_exit_procedure;
  ShowCursor(true);
  platform::SetTextAttr(static_cast<std::uint8_t>(StartAttr));
  platform::ClearToEndOfLine();
  CloseDebugLog();
}

}  // namespace tamrik
