// The exit-procedure chain and the run-time error line, shared by every target.
#include "platform/program_end.h"

#include "platform/common/target.h"
#include "platform/text_file.h"
#include "text/text_utilities.h"

namespace tamrik::platform {

ExitProcedure ExitProc = nullptr;

namespace {

// The exit procedures, then the files that none of them closed: those were
// cut short by the end, so their temporary files go and their names keep
// what they had.
void RunExitProcedures() {
  // Each procedure is taken off before it runs, so one that reinstalls the
  // procedure it replaced hands over to it, and none runs twice by accident.
  while (ExitProc != nullptr) {
    const ExitProcedure next = ExitProc;
    ExitProc = nullptr;
    next();
  }
  AbandonOpenFiles();
}

}  // namespace

void Halt(std::uint8_t exit_code) {
  RunExitProcedures();
  target::Terminate(exit_code);
}

void RunTimeError(std::uint8_t code) {
  // The line is filled in place: the code's three digits, then the address.
  char line[] = "Runtime error 000 at SSSS:OOOO.\r\n";
  target::CodeAddress(__builtin_return_address(0), line + 21);
  RunExitProcedures();
  for (unsigned at = 16, rest = code; rest != 0; --at, rest /= 10) {
    line[at] = static_cast<char>('0' + rest % 10);
  }
  target::WriteStandardOutput(TextView(line, sizeof line - 1));
  target::Terminate(code);
}

}  // namespace tamrik::platform
