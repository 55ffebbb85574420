#include "driver/program.h"

#include "console/fatal_exit.h"
#include "console/start_up.h"
#include "driver/batch_file.h"
#include "driver/help_screen.h"
#include "driver/settings.h"
#include "driver/switch_reader.h"
#include "driver/transform_value.h"
#include "platform/command_line.h"
#include "platform/entry.h"
#include "platform/program_end.h"
#include "screen/mouse.h"
#include "screen/video_adapter.h"

namespace tamrik {

constinit ShortText<80> CommandTail;

namespace {

// A text switch into a field of any capacity; the field's value is the default.
template <unsigned Capacity>
void ReadTextField(ShortText<Capacity>& field, char letter, bool upper, TextView allowed) {
  ShortText<80> value;
  ReadTextSwitch(CommandTail, letter, upper, allowed, field, value);
  field = value;
}

}  // namespace

void ProgramEntry() {
  InitMouse();
  InitVideo();
  InitEnvironment();
  RunProgram();
}

void RunProgram() {
  InitEnvironment();
  ReadCommandTail();
  if (CommandTail.Empty() || CommandTail.View().Contains("/?")) HelpScreen(platform::kExitError);
  if (platform::AnswersLongOptions()) {
    if (CommandTail == "--help") HelpScreen(platform::kExitSuccess);
    if (CommandTail == "--version") VersionLine();
  }
  ReadSettings();
  TransformValue();
  WriteBatchFile();
  platform::Halt(platform::kExitSuccess);
}

void ReadCommandTail() {
  // What was typed cannot be told to DOS programs; any value taken from the
  // rest of the line could end up as the wrong bytes in the batch file.
  const Text refused = platform::RefusedCharacter();
  if (!refused.Empty()) {
    FatalExit(platform::kExitError, "Unusable character in parameters: " + refused,
              platform::UsableCharacters());
  }
  CommandTail = JoinParams(platform::RawCommandTail());
}

void ReadSettings() {
  // The order is the order in which bad values are reported.
  ReadTextField(Settings.DataText, 'v', false, "");
  ReadTextField(Settings.VarName, 'n', true, "");
  ReadTextField(Settings.JustifyAction, 'j', true, "NLR");
  ReadTextField(Settings.SubAction, 's', true, "NLR");
  ReadTextField(Settings.PadChar, 'c', false, "");
  ReadTextField(Settings.StripZeros, 'z', true, "YN");
  ReadTextField(Settings.BatchDir, 'b', false, "");  // the target decides its case
  ReadNumberSwitch(CommandTail, 'i', 8, Settings.SubLength);
  ReadNumberSwitch(CommandTail, 'o', 8, Settings.JustifyLength);
}

}  // namespace tamrik
