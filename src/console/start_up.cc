#include "console/start_up.h"

#include <cstdint>

#include "console/console_output.h"
#include "console/debug_log.h"
#include "console/program_dir.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/program_end.h"
#include "screen/cursor.h"

namespace tamrik {

namespace {

bool initialised = false;
platform::ExitProcedure previous_exit_procedure = nullptr;

// The text modes that show no colour: 40- and 80-column black and white and
// monochrome, the last two also with more than 25 rows.
bool IsColourMode(std::uint16_t mode) {
  using platform::kBlackAndWhite40Mode, platform::kBlackAndWhite80Mode, platform::kMonochromeMode,
      platform::kMoreThan25Rows;
  return mode != kBlackAndWhite40Mode && mode != kBlackAndWhite80Mode && mode != kMonochromeMode &&
         mode != kBlackAndWhite80Mode + kMoreThan25Rows &&
         mode != kMonochromeMode + kMoreThan25Rows;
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
