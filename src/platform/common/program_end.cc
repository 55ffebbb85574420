// The exit-procedure chain and the run-time error line, shared by every target.
#include "platform/program_end.h"

#include "platform/common/target.h"
#include "platform/text_file.h"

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
  constexpr unsigned kDigitsEnd = sizeof "Runtime error 000" - 1;
  constexpr unsigned kAddressAt = sizeof "Runtime error 000 at " - 1;
  static_assert(kAddressAt + target::kCodeAddressLength + sizeof ".\r\n" == sizeof line);
  target::CodeAddress(__builtin_return_address(0), line + kAddressAt);
  RunExitProcedures();
  for (unsigned end = kDigitsEnd, rest = code; rest != 0; --end, rest /= 10) {
    line[end - 1] = static_cast<char>('0' + rest % 10);
  }
  target::WriteStandardOutput(TextView(line, sizeof line - 1));
  target::Terminate(code);
}

}  // namespace tamrik::platform
