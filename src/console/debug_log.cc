#include "console/debug_log.h"

#include <cstdint>

#include "console/program_dir.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/program_end.h"
#include "platform/text_attribute.h"
#include "platform/text_file.h"
#include "screen/direct_write.h"
#include "screen/screen_rows.h"
#include "text/text_utilities.h"

namespace tamrik {

namespace {

constinit platform::TextFile debug_log;
// Set from the moment this run created DEBUG.TXT until CloseDebugLog.
bool debug_log_open = false;

constexpr char kRightTriangle = '\x10';

void Beep(std::uint16_t hertz) {
  platform::ToneOn(hertz);
  platform::Pause(10);
  platform::ToneOff();
}

// The record could not be written, so the log cannot tell what happened: say
// it on the last row, where it cannot be missed, and wait for the user.
void ReportFailedRecord(std::uint16_t code, TextView label, TextView text) {
  platform::ShowTextScreen();
  const std::uint8_t row = ScreenRows();
  const Text line = kShade + TextView("BUG") + kShade + IntToText(code) + kShade + label + kShade +
                    text + kShade + kRightTriangle;
  Beep(2500);
  // Only what fits on the row is shown: past its end the cells would run into
  // memory that is not shown, or that a 4 KiB monochrome card mirrors onto
  // its top rows.
  PutText(1, row, kWhite, kRed, line.View().First(platform::kScreenColumns));
  PutText(1, row, kLightGreen, kRed, ">");
  platform::ReadKey();
  Beep(3000);
  PutText(1, row, kWhite, kRed, OneChar(kShade));
}

constexpr TextView kLogName = "DEBUG.TXT";
// The name always fits a file name's 80 characters, so it is never cut into
// another file's name.
static_assert(decltype(ProgramDir)::kCapacity + kLogName.Length() <= platform::kFileNameCapacity);

// Opens the log beside the program once per run. A log that cannot be made
// is not worth a message of its own: the run stops with a run-time error.
void OpenDebugLog() {
  if (debug_log_open) return;
  platform::Bind(debug_log, ProgramDir + kLogName);
  platform::Create(debug_log);
  debug_log_open = true;
}

}  // namespace

void WriteDebugRecord(TextView label, TextView text) {
  label = label.First(8);
  OpenDebugLog();
  Text line = PadRight(label, 8, kShade);
  line += kShade;
  line += text;
  line += kShade;

  // The record is moved into place at once, before the pause and any key
  // wait that follow, so that a run killed then has still left it.
  constexpr auto kRecord = platform::OnFailure::kRecord;
  platform::Write(debug_log, line, kRecord);
  platform::WriteLineEnd(debug_log, kRecord);
  platform::Close(debug_log, kRecord);
  debug_log_open = false;
  const std::uint16_t code = platform::TakeIoResult();
  if (code == 0) return;
  // DEBUG.TXT keeps what it had rather than a cut record. Whether the write
  // or the close met the failure depends on the record's length, so both end
  // alike: said on the screen, then the run-time error of that code.
  ReportFailedRecord(code, label, text);
  platform::RunTimeError(static_cast<std::uint8_t>(code));
}

void CloseDebugLog() {
  if (!debug_log_open) return;
  platform::Close(debug_log);
  debug_log_open = false;
}

}  // namespace tamrik
