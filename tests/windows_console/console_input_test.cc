// Keys and Ctrl-C reaching the Windows program through wine's console, as a
// person types them on the terminal that wine builds the console on. The
// probe (console_probe.exe) runs on the Windows platform as tamrik.exe does;
// this suite runs on the host and plays the terminal, like the screen test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/pty_terminal.h"

namespace tamrik::windows_test {
namespace {

std::string ProbeCommand(const std::string& mode) {
  const char* wine = std::getenv("TAMRIK_WINE");
  const char* probe = std::getenv("TAMRIK_CONSOLE_PROBE");
  if (wine == nullptr || probe == nullptr) return "exit 99";
  return std::string("WINEDEBUG=-all exec '") + wine + "' '" + probe + "' " + mode;
}

// The key wait takes one key press and gives its character, or 0 for a key
// without one.
TEST(ConsoleInput, KeyWaitGivesTheCharacterOfTheKey) {
  struct Case {
    const char* name;
    std::string typed;
    int exit_code;  // the character the probe read
  } const cases[] = {
      {"a letter", "k", 'k'},
      {"an arrow key, which has no character", "\x1b[A", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::PtyTerminal terminal(ProbeCommand("key"));
    ASSERT_TRUE(terminal.WaitFor("Press a key")) << terminal.Shown();
    terminal.Type(c.typed);
    ASSERT_TRUE(terminal.WaitForEnd()) << terminal.Shown();
    EXPECT_EQ(terminal.ExitCode(), c.exit_code);
  }
}

// Ctrl-C cuts the minute's pause short (the terminal's patience is half a
// minute), and the next console output ends the run with exit code 255
// before it shows anything.
TEST(ConsoleInput, CtrlCEndsThePauseAndTheRunAtTheNextOutput) {
  testing::PtyTerminal terminal(ProbeCommand("pause"));
  ASSERT_TRUE(terminal.WaitFor("Pausing")) << terminal.Shown();
  terminal.Type("\x03");
  ASSERT_TRUE(terminal.WaitForEnd()) << terminal.Shown();
  EXPECT_EQ(terminal.ExitCode(), 255);
  EXPECT_EQ(terminal.Shown().find("and on"), std::string::npos) << terminal.Shown();
}

}  // namespace
}  // namespace tamrik::windows_test
