#include "driver/batch_file.h"

#include "console/fatal_exit.h"
#include "console/file_errors.h"
#include "console/program_dir.h"
#include "driver/settings.h"
#include "platform/batch_language.h"
#include "platform/file_names.h"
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

Text EscapePercents(TextView text) {
  Text escaped;
  for (unsigned i = 0; i < text.Length(); ++i) {
    if (text[i] == '%') escaped += '%';
    escaped += text[i];
  }
  return escaped;
}

// Where /b puts the file: "?" (its default) beside the program, "@" in the
// current directory, anything else names a directory, spelt as the target
// spells file names. The path is not cut to a file name's 80 characters here:
// cut, it would name another file.
Text BatchPath() {
  if (Settings.BatchDir == "?") return ProgramDir + kBatchFileName;
  if (Settings.BatchDir == "@") return kBatchFileName;
  return platform::FileNameCase(FixDirectory(Settings.BatchDir, true)) + kBatchFileName;
}

}  // namespace

Text ComposeSetLine(TextView name, TextView value) {
  const TextView quote = platform::kSetLineForm.quoted ? TextView("\"") : TextView();
  Text line = "SET ";
  line += quote;
  line += EscapePercents(name);
  line += '=';
  line += EscapePercents(value);
  line += quote;
  return line;
}

void WriteBatchFile() {
  const Text path = BatchPath();
  if (path.Length() > platform::kFileNameCapacity) {
    FatalExit(platform::kExitError,
              "Can not make " + kBatchFileName + ": its path is longer than " +
                  IntToText(platform::kFileNameCapacity) + " characters",
              path.View().First(platform::kFileNameCapacity));
  }
  RefuseEqualsInName(Settings.VarName);
  RefuseUnsafeCharacters(Settings.VarName);
  RefuseUnsafeCharacters(Settings.DataText);
  platform::TextFile file;
  if (!CreateTextFile(file, path)) {
    FatalExit(platform::kExitError, FileActionText("m", path), LastFileErrorText());
  }
  // Past this point a write or close failure stops the run as a run-time
  // error. The old SETVAR.BAT survives it, since only a successful close puts
  // the new file in its place.
  platform::Write(file, "@ECHO OFF");
  platform::WriteLineEnd(file);
  platform::Write(file, ComposeSetLine(Settings.VarName, Settings.DataText));
  platform::WriteLineEnd(file);
  platform::Close(file);
}

}  // namespace tamrik
