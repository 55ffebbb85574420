#include "driver/batch_file.h"

#include "console/fatal_exit.h"
#include "console/file_errors.h"
#include "console/program_dir.h"
#include "driver/settings.h"
#include "platform/batch_language.h"
#include "platform/program_end.h"
#include "platform/text_file.h"
#include "text/text_utilities.h"

namespace tamrik {

namespace {

// A character that the target's batch interpreter would read as more than
// part of the value: on DOS "SET X=a>B" sets X to a and empties a file named
// B, and no escape exists for it.
void RefuseUnsafeCharacters(TextView text) {
  for (unsigned i = 0; i < text.Length(); ++i) {
    if (platform::kSetLineForm.refused.Contains(text[i])) {
      FatalExit(platform::kExitError, "Invalid character " + OneChar(text[i]) + " in SET line",
                platform::kSetLineForm.reason);
    }
  }
}

// SET splits its line at the first "=", so "SET A=B=C" gives A the value B=C:
// a name holding "=" would set another variable than the one asked for.
void RefuseEqualsInName(TextView name) {
  if (name.Contains('=')) {
    FatalExit(platform::kExitError, "Invalid character = in variable name",
              "SET would take the name to end at the =");
  }
}

// Appends `text` with every "%" doubled, and with `delayed` every "^" and
// "!" escaped by "^", which delayed expansion removes.
void AppendEscaped(Text& line, TextView text, bool delayed) {
  for (unsigned i = 0; i < text.Length(); ++i) {
    if (text[i] == '%') line += '%';
    if (delayed && (text[i] == '^' || text[i] == '!')) line += '^';
    line += text[i];
  }
}

Text ComposeSet(TextView name, TextView value, bool delayed) {
  const TextView quote = platform::kSetLineForm.quoted ? TextView("\"") : TextView();
  Text line = "SET ";
  line += quote;
  AppendEscaped(line, name, delayed);
  line += '=';
  AppendEscaped(line, value, delayed);
  line += quote;
  return line;
}

// Where /b puts the file: "?" (its default) beside the program, "@" in the
// current directory, a drive alone in that drive's current directory (as the
// batch interpreters read "C:SETVAR.BAT"), anything else names a directory.
// The case was settled when the switch was read.
Text BatchPath() {
  const TextView directory = Settings.BatchDir;
  if (directory == "?") return ProgramDir + kBatchFileName;
  if (directory == "@") return kBatchFileName;
  if (directory.Length() == 2 && directory[1] == ':') return directory + kBatchFileName;
  return FixDirectory(directory, true) + kBatchFileName;
}

}  // namespace

SetLine ComposeSetLine(TextView name, TextView value) {
  SetLine line;
  if (platform::kSetLineForm.delayed && (name.Contains('!') || value.Contains('!'))) {
    line.delayed = ComposeSet(name, value, true);
  }
  line.plain = ComposeSet(name, value, false);
  return line;
}

void WriteBatchFile() {
  const Text path = BatchPath();
  if (path.Length() > platform::kFileNameCapacity) {
    FatalExit(platform::kExitError, kBuiltText<[] {
                return "Can not make " + kBatchFileName + ": its path is longer than " +
                       kDecimalText<platform::kFileNameCapacity> + " characters";
              }>,
              path.View().First(platform::kFileNameCapacity));
  }
  RefuseEqualsInName(Settings.VarName);
  RefuseUnsafeCharacters(Settings.VarName);
  RefuseUnsafeCharacters(Settings.DataText);
  platform::TextFile file;
  if (!CreateTextFile(file, path)) {
    FatalExit(platform::kExitError, FileActionText("make", path), LastFileErrorText());
  }
  // Past this point a write or close failure stops the run as a run-time
  // error. The old SETVAR.BAT survives it, since only a successful close puts
  // the new file in its place.
  platform::Write(file, "@ECHO OFF");
  platform::WriteLineEnd(file);
  // Both SETs together may be longer than a text, so the line goes in parts.
  const SetLine line = ComposeSetLine(Settings.VarName, Settings.DataText);
  if (!line.delayed.Empty()) {
    platform::Write(file, "IF \"!!\"==\"\" (");
    platform::Write(file, line.delayed);
    platform::Write(file, ") ELSE ");
  }
  platform::Write(file, line.plain);
  platform::WriteLineEnd(file);
  platform::Close(file);
}

}  // namespace tamrik
