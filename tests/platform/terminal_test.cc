// The host program on a real terminal: a small program (terminal_demo.cc)
// runs in a tmux pane, and the pane's cells, read back with their colours,
// show where its output went and in which colours, and that the terminal
// was left in its own colours with the cursor visible. The screen starts on
// a fresh line at the terminal's cursor, and its rows go downward from there.
// Without any terminal the same program writes its text plainly to standard
// error.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/tmux_pane.h"

namespace tamrik {
namespace {

using tamrik::testing::At;
using tamrik::testing::HaveTmux;
using tamrik::testing::Pane;
using tamrik::testing::Shown;
using tamrik::testing::TextAt;
using tamrik::testing::TmuxPane;

enum Ansi { kBlue = 4, kRed = 1, kBrightYellow = 11, kBrightCyan = 14, kBrightWhite = 15 };

const std::string kDemo = TERMINAL_DEMO;

// Checks the demo's screen, whose top row is pane row `row`: its lines,
// its direct write 19 rows further down, and the shell's output right below
// that.
void ExpectDemoInColour(const Pane& pane, unsigned row) {
  unsigned red = 0;
  for (unsigned column = 1; column <= 80; ++column) red += At(pane, row, column).bg == kRed;
  EXPECT_EQ(red, 80u) << "the bar's background spans the row";
  EXPECT_EQ(TextAt(pane, row, 37, 8), "BAR LINE");
  EXPECT_EQ(At(pane, row, 37).fg, kBrightYellow);
  EXPECT_EQ(TextAt(pane, row + 1, 35, 12), "Centred text");
  EXPECT_EQ(At(pane, row + 1, 35).fg, kBrightCyan);
  EXPECT_EQ(At(pane, row + 1, 35).bg, -1);
  EXPECT_EQ(At(pane, row + 1, 1).bg, -1) << "the bar's colour ends with its line";
  EXPECT_EQ(TextAt(pane, row + 2, 1, 11), "blue mode 3");
  EXPECT_EQ(At(pane, row + 2, 1).fg, kBlue);
  EXPECT_EQ(At(pane, row + 2, 6).fg, -1);
  EXPECT_EQ(TextAt(pane, row + 19, 75, 6), "DIRECT") << "written straight into screen memory";
  EXPECT_EQ(At(pane, row + 19, 75).fg, kBrightWhite);
  EXPECT_EQ(At(pane, row + 19, 75).bg, kBlue);
  // What the shell writes after the program comes below all of it, in the
  // terminal's colours.
  EXPECT_EQ(TextAt(pane, row + 20, 1, 7), "after-0");
  EXPECT_EQ(At(pane, row + 20, 1).fg, -1);
  EXPECT_EQ(At(pane, row + 20, 1).bg, -1);
}

// Whether the shell left its cursor at the start of a line or after some
// text, the demo starts on the next fresh line and leaves the text alone.
TEST(Terminal, OutputStartsOnAFreshLineInColour) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  for (const std::string before : {"before\\n", "before"}) {
    const TmuxPane tmux("unset NO_COLOR; printf \"" + before + "\"; " + kDemo +
                        "; printf \"after-%s\" $?");
    ASSERT_TRUE(tmux.WaitFor("after-")) << before;
    const Pane pane = tmux.Capture();
    EXPECT_EQ(TextAt(pane, 1, 1, 7), "before ") << before;
    ExpectDemoInColour(pane, 2);
    EXPECT_EQ(tmux.Format("#{cursor_flag}"), "1") << "the cursor is visible";
  }
}

TEST(Terminal, BottomRowScrollsTheTerminalAlong) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const TmuxPane tmux("unset NO_COLOR; seq 40; " + kDemo + "; printf \"after-%s\" $?");
  ASSERT_TRUE(tmux.WaitFor("after-"));
  const Pane pane = tmux.Capture();
  EXPECT_EQ(TextAt(pane, 4, 1, 2), "40") << "earlier output scrolled up, intact";
  EXPECT_EQ(TextAt(pane, 3, 1, 2), "39");
  ExpectDemoInColour(pane, 5);
}

// Lines past the bottom row scroll the emulated screen; on the terminal
// they simply follow one another, none lost or drawn twice.
TEST(Terminal, ScreenScrollsOnTheTerminal) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const TmuxPane tmux("printf \"before\\n\"; " + kDemo + " lines; printf \"after-%s\" $?");
  ASSERT_TRUE(tmux.WaitFor("after-"));
  const Pane pane = tmux.CaptureAll();
  ASSERT_GE(pane.size(), 32u);
  EXPECT_EQ(TextAt(pane, 1, 1, 7), "before ");
  for (unsigned line = 1; line <= 30; ++line) {
    const std::string text = "line " + std::to_string(line);
    EXPECT_EQ(TextAt(pane, line + 1, 1, static_cast<unsigned>(text.size()) + 1), text + " ");
  }
  EXPECT_EQ(TextAt(pane, 32, 1, 7), "after-0");
}

TEST(Terminal, NoColorShowsBlackAndWhite) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const TmuxPane tmux("NO_COLOR=1 " + kDemo + "; printf \"after-%s\" $?");
  ASSERT_TRUE(tmux.WaitFor("after-"));
  const Pane pane = tmux.Capture();
  EXPECT_EQ(TextAt(pane, 3, 1, 11), "blue mode 2") << "the program sees mode 2";
  EXPECT_TRUE(At(pane, 1, 37).reverse) << "a coloured background shows reversed";
  EXPECT_TRUE(At(pane, 1, 37).bold) << "a bright foreground shows bold";
  EXPECT_FALSE(At(pane, 3, 1).reverse);
  for (const auto& cells : pane) {
    for (const Shown& cell : cells) {
      EXPECT_EQ(cell.fg, -1);
      EXPECT_EQ(cell.bg, -1);
    }
  }
}

// With no terminal at all the program writes plain text to standard error:
// each row as the cursor leaves it, then the rows that changed otherwise.
TEST(Terminal, WithoutTerminalPlainTextGoesToStandardError) {
  int output[2], errors[2];
  ASSERT_EQ(pipe(output), 0);
  ASSERT_EQ(pipe(errors), 0);
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    setsid();          // no controlling terminal
    unsetenv("TERM");  // and none named: the demo sees mode 2
    dup2(output[1], STDOUT_FILENO);
    dup2(errors[1], STDERR_FILENO);
    close(output[0]), close(output[1]), close(errors[0]), close(errors[1]);
    execl(kDemo.c_str(), kDemo.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(output[1]);
  close(errors[1]);
  auto read_all = [](int fd) {
    std::string text;
    char buffer[4096];
    ssize_t count;
    while ((count = read(fd, buffer, sizeof buffer)) > 0) {
      text.append(buffer, static_cast<std::size_t>(count));
    }
    close(fd);
    return text;
  };
  const std::string standard_output = read_all(output[0]);
  const std::string standard_error = read_all(errors[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(standard_output, "");
  EXPECT_EQ(standard_error, std::string(36, ' ') + "BAR LINE\n" + std::string(34, ' ') +
                                "Centred text\n" + "blue mode 2\n" + std::string(74, ' ') +
                                "DIRECT\n");
}

}  // namespace
}  // namespace tamrik
