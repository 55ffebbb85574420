#include "console/start_up.h"

#include <cstdint>

#include "console/console_output.h"
#include "console/debug_log.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/program_end.h"
#include "screen/cursor.h"
#include "text/text_utilities.h"

namespace tamrik {

ShortText<40> ProgramDir;

namespace {

bool initialised = false;
platform::ExitProcedure previous_exit_procedure = nullptr;

// The text modes that show no colour: 40- and 80-column black and white and
// monochrome, the last two also with more than 25 rows (mode + 256).
bool IsColourMode(std::uint16_t mode) {
  return mode != 0 && mode != 2 && mode != 7 && mode != 258 && mode != 263;
}

// The directory of the program file: everything up to the last "\" or ":"
// that stands before the file name's shortest possible form ("X.EXE").
ShortText<40> DirectoryOf(TextView path) {
  constexpr unsigned kShortestName = 5;
  if (path.Length() <= kShortestName) return {};
  for (unsigned end = path.Length() - kShortestName; end > 0; --end) {
    const char c = path[end - 1];
    if (c != '\\' && c != ':') continue;
    // A directory longer than ProgramDir holds would be cut into another
    // directory's name; the current directory is the safe place then.
    if (end > ShortText<40>::kCapacity) return {};
    return UpperText(path.First(end));
  }
  return {};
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

  if (platform::GetEnv("NullDir").Empty()) ProgramDir = DirectoryOf(platform::ParamStr(0));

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
