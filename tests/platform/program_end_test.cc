// Program end: the chain of exit procedures, newest first, where each one
// passes control on by putting back the procedure it displaced; then Halt's
// exit code and the run-time error line, which come after the chain.
#include "platform/program_end.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "support/emulated_run.h"

namespace tamrik::host {
namespace {

using platform::ExitProc;
using platform::ExitProcedure;

// Three exit procedures that say when they run. B, like the program's own,
// reinstalls the procedure it replaced; C does not.
ExitProcedure replaced_by_b = nullptr;
ExitProcedure replaced_by_c = nullptr;
void ProcA() {
  std::printf("A");
}
void ProcB() {
  std::printf("B");
  ExitProc = replaced_by_b;
}
void ProcC() {
  std::printf("C");
  (void)replaced_by_c;
}

void InstallAB() {
  ExitProc = ProcA;
  replaced_by_b = ExitProc;
  ExitProc = ProcB;
}

enum class End { kReturn, kHalt, kRunTimeError };

TEST(ProgramEnd, ExitProceduresRunBeforeTheExitCodeGoesOut) {
  struct Case {
    const char* name;
    End end;
    int exit_code;
    const char* output;  // a regular expression
  } const cases[] = {
      {"body returns", End::kReturn, 0, "BA"},
      {"halt", End::kHalt, 7, "BA"},
      {"run-time error", End::kRunTimeError, 42,
       "BARuntime error 042 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n"},
  };
  for (const Case& c : cases) {
    const End end = c.end;
    const RunResult run = RunOnEmulatedPc({}, [end] {
      InstallAB();
      if (end == End::kHalt) platform::Halt(7);
      if (end == End::kRunTimeError) platform::RunTimeError(42);
    });
    EXPECT_EQ(run.exit_code, c.exit_code) << c.name;
    EXPECT_TRUE(std::regex_match(run.standard_output, std::regex(c.output)))
        << c.name << ": " << run.standard_output;
  }
}

TEST(ProgramEnd, ProcedureThatDoesNotReinstallEndsTheChain) {
  const RunResult run = RunOnEmulatedPc({}, [] {
    InstallAB();
    replaced_by_c = ExitProc;
    ExitProc = ProcC;
    platform::Halt(255);
  });
  EXPECT_EQ(run.exit_code, 255);
  EXPECT_EQ(run.standard_output, "C");
}

TEST(ProgramEnd, RunTimeErrorNumberHasThreeDigits) {
  for (const int code : {2, 101, 255}) {
    const RunResult run =
        RunOnEmulatedPc({}, [code] { platform::RunTimeError(static_cast<std::uint8_t>(code)); });
    char expected[32];
    std::snprintf(expected, sizeof expected, "Runtime error %03d at ", code);
    EXPECT_EQ(run.exit_code, code);
    EXPECT_TRUE(run.standard_output.starts_with(expected)) << run.standard_output;
  }
}

}  // namespace
}  // namespace tamrik::host
