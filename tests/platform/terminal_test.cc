// The host program on a real terminal: a small program (terminal_demo.cc)
// runs in a tmux pane, and the pane's cells, read back with their colours,
// show where its output went and in which colours, and that the terminal
// was left in its own colours with the cursor visible. Without any terminal
// the same program writes its text plainly to standard error.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace tamrik {
namespace {

// One cell of a captured pane: its character (UTF-8) and how it is shown.
// Colours are ANSI numbers 0-15, or -1 for the terminal's own colour.
struct Shown {
  std::string text = " ";
  int fg = -1, bg = -1;
  bool bold = false, reverse = false;
};
using Pane = std::vector<std::vector<Shown>>;

void ApplySgr(const std::string& parameters, Shown& style) {
  std::vector<int> codes;
  std::size_t at = 0;
  do {
    const std::size_t end = parameters.find(';', at);
    const std::string code = parameters.substr(at, end - at);
    codes.push_back(code.empty() ? 0 : std::stoi(code));
    at = end == std::string::npos ? end : end + 1;
  } while (at != std::string::npos);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const int code = codes[i];
    if (code == 0) style = Shown{};
    if (code == 1) style.bold = true;
    if (code == 22) style.bold = false;
    if (code == 7) style.reverse = true;
    if (code == 27) style.reverse = false;
    if (code >= 30 && code <= 37) style.fg = code - 30;
    if (code >= 90 && code <= 97) style.fg = code - 90 + 8;
    if (code == 39) style.fg = -1;
    if (code >= 40 && code <= 47) style.bg = code - 40;
    if (code >= 100 && code <= 107) style.bg = code - 100 + 8;
    if (code == 49) style.bg = -1;
    if ((code == 38 || code == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
      (code == 38 ? style.fg : style.bg) = codes[i + 2];
      i += 2;
    }
  }
}

// Reads `capture-pane -e` output the way a terminal would show it.
Pane ParsePane(const std::string& capture) {
  Pane pane(1);
  Shown style;
  for (std::size_t i = 0; i < capture.size(); ++i) {
    const char c = capture[i];
    if (c == '\x1b' && i + 1 < capture.size() && capture[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < capture.size() && !(capture[end] >= '@' && capture[end] <= '~')) ++end;
      if (end < capture.size() && capture[end] == 'm') {
        ApplySgr(capture.substr(i + 2, end - i - 2), style);
      }
      i = end;
    } else if (c == '\n') {
      pane.emplace_back();
    } else if ((c & 0xC0) == 0x80 && !pane.back().empty()) {
      pane.back().back().text += c;  // the rest of a UTF-8 character
    } else {
      Shown cell = style;
      cell.text = std::string(1, c);
      pane.back().push_back(cell);
    }
  }
  return pane;
}

std::string Run(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  std::size_t count;
  while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
  pclose(pipe);
  return output;
}

// A tmux server of its own with one 80x25 pane running `script` in sh.
class TmuxPane {
 public:
  explicit TmuxPane(const std::string& script)
      : tmux_("tmux -S /tmp/tamrik-tmux-" + std::to_string(getpid()) + " -f /dev/null ") {
    const std::string quoted = "'" + script + "; sleep 60'";
    Run(tmux_ + "new-session -d -x 80 -y 25 " + quoted + " 2>&1");
  }
  ~TmuxPane() { Run(tmux_ + "kill-server 2>&1"); }

  // Waits until the pane shows `text`; false after 20 seconds.
  bool WaitFor(const std::string& text) const {
    for (int tries = 0; tries < 200; ++tries) {
      if (Run(tmux_ + "capture-pane -p").find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  Pane Capture() const { return ParsePane(Run(tmux_ + "capture-pane -e -N -p")); }
  std::string Format(const std::string& format) const {
    std::string value = Run(tmux_ + "display-message -p '" + format + "'");
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }

 private:
  std::string tmux_;
};

// The text of `length` cells from column `column` of row `row`, both from 1.
std::string TextAt(const Pane& pane, unsigned row, unsigned column, unsigned length) {
  std::string text;
  for (unsigned i = 0; i < length; ++i) {
    const auto& cells = pane.at(row - 1);
    text += column - 1 + i < cells.size() ? cells[column - 1 + i].text : " ";
  }
  return text;
}

const Shown& At(const Pane& pane, unsigned row, unsigned column) {
  return pane.at(row - 1).at(column - 1);
}

enum Ansi { kBlue = 4, kRed = 1, kBrightYellow = 11, kBrightCyan = 14, kBrightWhite = 15 };

bool HaveTmux() {
  return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

const std::string kDemo = TERMINAL_DEMO;

// Checks the demo's lines from `row` on, and its direct write on row 20.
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
  EXPECT_EQ(TextAt(pane, 20, 75, 6), "DIRECT") << "written straight into screen memory";
  EXPECT_EQ(At(pane, 20, 75).fg, kBrightWhite);
  EXPECT_EQ(At(pane, 20, 75).bg, kBlue);
  // What the shell writes after the program comes in the terminal's colours.
  EXPECT_EQ(TextAt(pane, row + 3, 1, 7), "after-0");
  EXPECT_EQ(At(pane, row + 3, 1).fg, -1);
  EXPECT_EQ(At(pane, row + 3, 1).bg, -1);
}

TEST(Terminal, OutputAppearsAtTheCursorInColour) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const TmuxPane tmux("unset NO_COLOR; printf \"before\\n\"; " + kDemo +
                      "; printf \"after-%s\" $?");
  ASSERT_TRUE(tmux.WaitFor("after-"));
  const Pane pane = tmux.Capture();
  EXPECT_EQ(TextAt(pane, 1, 1, 6), "before");
  ExpectDemoInColour(pane, 2);
  EXPECT_EQ(tmux.Format("#{cursor_flag}"), "1") << "the cursor is visible";
}

TEST(Terminal, BottomRowScrollsTheTerminalAlong) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const TmuxPane tmux("unset NO_COLOR; seq 40; " + kDemo + "; printf \"after-%s\" $?");
  ASSERT_TRUE(tmux.WaitFor("after-"));
  const Pane pane = tmux.Capture();
  EXPECT_EQ(TextAt(pane, 21, 1, 2), "40") << "earlier output scrolled up, intact";
  EXPECT_EQ(TextAt(pane, 20, 1, 2), "39");
  ExpectDemoInColour(pane, 22);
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
    setsid();  // no controlling terminal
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
