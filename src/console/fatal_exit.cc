#include "console/fatal_exit.h"

#include "console/console_output.h"
#include "console/debug_log.h"
#include "platform/console.h"
#include "platform/program_end.h"
#include "platform/text_attribute.h"
#include "text/text_utilities.h"

namespace tamrik {

void FatalExit(std::uint8_t exit_code, TextView headline, TextView detail) {
  headline = headline.First(80);
  BlankLine();
  WriteLineOn(kYellow, kRed, " " + headline + " ");
  if (!detail.Empty()) {
    BlankLine();
    WriteLine(kLightRed, detail + " ");
  }
  BlankLine();
  BlankLine();
  platform::SetTextAttr(static_cast<std::uint8_t>(StartAttr));
  platform::ClearToEndOfLine();

  WriteDebugRecord("CRASH", IntToText(exit_code) + "/" + headline + "/" + detail);
  platform::Pause(1000);
  platform::Halt(exit_code);
}

}  // namespace tamrik
