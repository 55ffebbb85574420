#include "driver/program.h"

#include "console/fatal_exit.h"
#include "console/start_up.h"
#include "driver/batch_file.h"
#include "driver/help_screen.h"
#include "driver/settings.h"
#include "driver/switch_reader.h"
#include "driver/switch_table.h"
#include "driver/transform_value.h"
#include "platform/command_line.h"
#include "platform/entry.h"
#include "platform/environment.h"
#include "platform/file_names.h"
#include "platform/program_end.h"
#include "screen/mouse.h"
#include "screen/video_adapter.h"
#include "text/text_utilities.h"

namespace tamrik {

constinit ShortText<80> CommandTail;

namespace {

// How long the joined parameters were before CommandTail kept its share, so
// that a cut can be refused once the help has had its turn.
unsigned JoinedLength = 0;

// The one-character field of a text switch; the others are stored by
// ReadTextField itself.
ShortText<1>& OneCharField(char letter) {
  switch (letter) {
    case 'j':
      return Settings.JustifyAction;
    case 's':
      return Settings.SubAction;
    case 'z':
      return Settings.StripZeros;
    default:
      return Settings.PadChar;
  }
}

// Every text switch is read into a text of 80 and then stored in its field,
// which keeps what fits: one reader instead of one per field's capacity.
void ReadTextField(const SwitchPlaces& switches, const SwitchRow& row, bool upper) {
  ShortText<80> value;
  ReadTextSwitch(switches, row.letter, upper, row.Allowed(), row.DefaultValue(), value);
  switch (row.letter) {
    case 'v':
      Settings.DataText = value;
      return;
    case 'b':
      Settings.BatchDir = value;
      return;
    case 'n':
      // The name as typed, before the field's 21 characters: SET would set
      // the cut name, and the caller would read the one it gave, which
      // stays unset.
      if (value.Length() > Settings.VarName.kCapacity) {
        FatalExit(platform::kExitError, kBuiltText<[] {
                    return "Variable name longer than " + kDecimalText<Settings.VarName.kCapacity> +
                           " characters";
                  }>,
                  value);
      }
      Settings.VarName = value;
      return;
    default:
      OneCharField(row.letter) = value;
  }
}
std::int32_t& NumberField(char letter) {
  return letter == 'i' ? Settings.SubLength : Settings.JustifyLength;
}

bool UpperCased(SwitchCase text_case) {
  return text_case == SwitchCase::kUpper ||
         (text_case == SwitchCase::kAsFileNames && platform::UpperCaseFileNames());
}

// SET would drop the variable without a word, and the caller would go on
// with its old value.
void RefuseFullEnvironment() {
  const platform::EnvironmentRoom room =
      platform::RoomForVariable(Settings.VarName, Settings.DataText);
  if (room.needed <= room.free) return;
  FatalExit(platform::kExitError, "No room in the environment for " + Settings.VarName,
            "SET needs " + IntToText(static_cast<std::int32_t>(room.needed)) + " bytes, " +
                IntToText(static_cast<std::int32_t>(room.free)) +
                " are free: CONFIG.SYS can enlarge it, SHELL=... /E:size");
}

// Padding beyond the value's 80 characters would be cut off again, and with
// it the end of a right-justified text. A substring longer than the text
// keeps the text whole, so /i has no such limit.
void RefuseWidthBeyondValue() {
  const bool justified = Settings.JustifyAction == "L" || Settings.JustifyAction == "R";
  if (!justified ||
      Settings.JustifyLength <= static_cast<std::int32_t>(Settings.DataText.kCapacity)) {
    return;
  }
  FatalExit(
      platform::kExitError, kBuiltText<[] {
        return "Justify width above " + kDecimalText<Settings.DataText.kCapacity> + " characters";
      }>,
      kBuiltText<[] {
        return "A value holds " + kDecimalText<Settings.DataText.kCapacity> + " at most; /O gives ";
      }> + IntToText(Settings.JustifyLength));
}

}  // namespace

void ProgramEntry() {
  InitMouse();
  InitVideo();
  InitEnvironment();
  RunProgram();
}

void RunProgram() {
  ReadCommandTail();
  if (CommandTail.Empty() || CommandTail.View().Contains("/?")) HelpScreen(platform::kExitError);
  if (platform::AnswersLongOptions()) {
    // Exactly these lines: elsewhere "-h" is a stray word, as on DOS.
    if (CommandTail == "--help" || CommandTail == "-h" || CommandTail == "-?") {
      HelpScreen(platform::kExitSuccess);
    }
    if (CommandTail == "--version") VersionLine();
  }
  RefuseUnseenParameters();
  ReadSettings();
  TransformValue();
  RefuseFullEnvironment();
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
  const Text joined = JoinParams(platform::RawCommandTail());
  JoinedLength = joined.Length();
  CommandTail.Clear();
  CommandTail.Append(joined);
}

void RefuseUnseenParameters() {
  // Whatever the switches cannot see would leave its switch at the default
  // and the run would still succeed: the caller could not tell.
  const platform::TailFault fault = platform::CommandTailFault();
  if (JoinedLength > CommandTail.kCapacity) {
    // The detail shows what fitted, so the user sees where the cut fell.
    FatalExit(platform::kExitError, kBuiltText<[] {
                return "Parameters longer than the " + kDecimalText<CommandTail.kCapacity> +
                       " characters that are read:";
              }>,
              CommandTail);
  }
  if (fault == platform::TailFault::kCut) {
    // Blanks count here, so the words alone may look short.
    FatalExit(platform::kExitError, kBuiltText<[] {
                return "Command line fills the " + kDecimalText<platform::kLongestCommandTail> +
                       " characters that DOS passes on";
              }>,
              "Its end may be lost, since DOS cuts a longer line there: shorten it");
  }
  if (fault == platform::TailFault::kBlankInParameter) {
    FatalExit(platform::kExitError, "A parameter holds a blank",
              "No value can hold one; a quoted parameter would lose its end");
  }
  if (fault == platform::TailFault::kQuote) {
    FatalExit(platform::kExitError, "Quotes cannot be used in parameters",
              "No value can hold a blank or a quote");
  }
}

void ReadSettings() {
  const SwitchPlaces switches(CommandTail);
  for (const SwitchRow& row : kSwitchTable) {
    if (row.number) {
      ReadNumberSwitch(switches, row.letter, row.DefaultValue(), NumberField(row.letter));
    } else {
      ReadTextField(switches, row, UpperCased(row.text_case));
    }
  }
  RefuseWidthBeyondValue();
}

}  // namespace tamrik
