#include "driver/batch_file.h"

#include "console/fatal_exit.h"
#include "console/file_errors.h"
#include "console/start_up.h"
#include "driver/settings.h"
#include "platform/program_end.h"
#include "text/text_utilities.h"

namespace tamrik {

ShortText<80> BatchPath = "SETVAR.BAT";
platform::TextFile BatchFile;

namespace {

// Redirection and pipe characters cannot be escaped on a DOS batch line: in
// "SET X=a>B" the interpreter sets X to a and empties a file named B.
constexpr TextView kUnsafeCharacters = "<>|";

void RefuseUnsafeCharacters(TextView text) {
  for (unsigned i = 0; i < text.Length(); ++i) {
    if (kUnsafeCharacters.Contains(text[i])) {
      FatalExit(platform::kExitError, "Invalid character " + OneChar(text[i]) + " in SET line",
                "Must not hold any of the following:  " + kUnsafeCharacters);
    }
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

void DecidePlace() {
  const TextView file_name = "SETVAR.BAT";
  if (Settings.BatchDir == "?") {
    BatchPath = ProgramDir + file_name;
  } else if (Settings.BatchDir == "@") {
    BatchPath = file_name;
  } else {
    BatchPath = FixDirectory(Settings.BatchDir, true) + file_name;
  }
}

}  // namespace

Text ComposeSetLine(TextView name, TextView value) {
  return "SET " + EscapePercents(name) + "=" + EscapePercents(value);
}

void WriteBatchFile() {
  DecidePlace();
  RefuseUnsafeCharacters(Settings.VarName);
  RefuseUnsafeCharacters(Settings.DataText);
  if (!CreateTextFile(BatchFile, BatchPath)) {
    FatalExit(platform::kExitError, FileActionText("m", BatchPath), LastFileErrorText());
  }
  // From here on a failed write or close ends the run with a run-time error.
  platform::Write(BatchFile, "@ECHO OFF");
  platform::WriteLineEnd(BatchFile);
  platform::Write(BatchFile, ComposeSetLine(Settings.VarName, Settings.DataText));
  platform::WriteLineEnd(BatchFile);
  platform::Close(BatchFile);
}

}  // namespace tamrik
