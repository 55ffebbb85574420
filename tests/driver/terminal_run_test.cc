// The real program on terminals of every size and kind, as a person meets
// it: in tmux panes read back with their colours and history, and on a
// terminal played by the test (support/pty_terminal.h) that has keys typed
// ahead and answers cursor requests at once, late or never.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/program_runner.h"
#include "support/pty_terminal.h"
#include "support/tmux_pane.h"
#include "support/written_files.h"

namespace tamrik::testing {
namespace {

enum Ansi { kRed = 1, kBlue = 4, kLightRed = 9, kBrightYellow = 11, kBrightWhite = 15 };

// How a terminal `columns` wide shows the program's 80-column rows: each on
// as many lines of `width` cells as it takes, the top row from `first_line`.
struct Layout {
  unsigned width;
  unsigned lines_per_row;
  unsigned first_line;  // a pane row, from 1
};

Layout LayoutFor(unsigned columns, unsigned first_line) {
  const unsigned width = columns < 80 ? columns : 80;
  return {width, (80 + width - 1) / width, first_line};
}

// Cell `column` (from 0) of the program's screen row `row` (from 0).
Shown RowCell(const Pane& pane, const Layout& layout, unsigned row, unsigned column) {
  return At(pane, layout.first_line + row * layout.lines_per_row + column / layout.width,
            column % layout.width + 1);
}

std::string RowText(const Pane& pane, const Layout& layout, unsigned row) {
  std::string text;
  for (unsigned column = 0; column < 80; ++column) text += RowCell(pane, layout, row, column).text;
  return text.erase(text.find_last_not_of(' ') + 1);
}

// The pane row that starts with `text`, or 0.
unsigned FindLine(const Pane& pane, const std::string& text) {
  for (unsigned line = 1; line <= pane.size(); ++line) {
    if (TextAt(pane, line, 1, static_cast<unsigned>(text.size())) == text) return line;
  }
  return 0;
}

// A message run's screen is a blank row, the headline bar, a blank row, the
// detail and two blank rows; the cursor ends below them.
const std::vector<std::string> kBadJustify = {
    "", " Invalid /J value", "", "Must be one of the following:  NLR", "", ""};

// After earlier lines in a pane of any size, the program's rows come whole
// on the lines below them (every character kept, a row that is wider than
// the pane on several lines), in their colours, and the shell's prompt comes
// right below, in the terminal's own colours.
TEST(TerminalRun, EverySizeShowsEveryCharacterBelowEarlierLines) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  struct ColouredCell {
    unsigned row, column;  // from 0
    int fg, bg;
  };
  struct Row {
    unsigned columns, rows;
    std::string command;              // after NullDir=1 and the program
    std::vector<std::string> screen;  // rows whose text is checked; "*" skips one
    unsigned screen_rows;             // where the cursor ends
    ColouredCell coloured;
  };
  const ColouredCell headline{1, 1, kBrightYellow, kRed};
  std::vector<std::string> help(20, "*");
  help[2] = "";
  help[3] = "Purpose:  Writes a batch file to alter a DOS variable.  Tamrik creates a batch";
  help[19] = "Returns:  000 = okay; 255 = error";
  const Row rows[] = {
      {1, 1, "/jQ", kBadJustify, 6, headline},
      {20, 5, "/jQ", kBadJustify, 6, headline},
      {40, 10, "/jQ", kBadJustify, 6, headline},
      {80, 25, "/jQ", kBadJustify, 6, headline},
      {100, 300, "/jQ", kBadJustify, 6, headline},
      {40, 10, "", help, 20, {0, 0, kBrightWhite, kBlue}},
      {79, 25, "", help, 20, {1, 79, kBrightYellow, kBlue}},
      {80,
       25,
       "/i1\xC3\xA9",
       {"", " Non-numeric value for /I parameter", "", "1\xC3\xA9"},
       6,
       {3, 0, kLightRed, -1}},
  };
  for (const Row& row : rows) {
    const std::string label =
        std::to_string(row.columns) + "x" + std::to_string(row.rows) + " " + row.command;
    const TempFolder folder;
    const TmuxPane tmux("cd " + folder.Path().string() +
                            " && unset NO_COLOR; printf \"earlier-1\\nearlier-2\\n\"; "
                            "LC_ALL=C.UTF-8 NullDir=1 " +
                            kProgram + " " + row.command + "; printf \"after-%s\" $?",
                        row.columns, row.rows);
    ASSERT_TRUE(tmux.WaitFor("after-")) << label;
    const Pane pane = tmux.CaptureAll();
    const unsigned earlier = FindLine(pane, "earlier-2");
    ASSERT_GT(earlier, 1u) << label;
    EXPECT_EQ(TextAt(pane, earlier - 1, 1, 9), "earlier-1") << label;
    const Layout layout = LayoutFor(row.columns, earlier + 1);
    const unsigned prompt = layout.first_line + row.screen_rows * layout.lines_per_row;
    if (pane.size() < prompt) {
      ADD_FAILURE() << label << ": " << pane.size() << " lines shown, " << prompt << " expected";
      continue;
    }
    for (unsigned i = 0; i < row.screen.size(); ++i) {
      if (row.screen[i] == "*") continue;
      EXPECT_EQ(RowText(pane, layout, i), row.screen[i]) << label << ", row " << i;
    }
    const Shown cell = RowCell(pane, layout, row.coloured.row, row.coloured.column);
    EXPECT_EQ(cell.fg, row.coloured.fg) << label;
    EXPECT_EQ(cell.bg, row.coloured.bg) << label;
    EXPECT_EQ(TextAt(pane, prompt, 1, 9), "after-255") << label << ": the prompt comes below";
    EXPECT_EQ(At(pane, prompt, 1).fg, -1) << label;
    EXPECT_EQ(At(pane, prompt, 1).bg, -1) << label;
    EXPECT_EQ(tmux.Format("#{cursor_flag}"), "1") << label << ": the cursor is visible";
  }
}

// When DEBUG.TXT cannot take its record, the failure line goes on the
// screen's bottom row: in a tall terminal below the message, not over what
// the terminal showed before, and the prompt comes below it. The key that
// answers it is the only one taken; the next one stays for the shell.
TEST(TerminalRun, FailureLineStaysBelowEarlierLines) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const TempFolder folder;
  // No file may grow in the run (ulimit -f 0), as on a full disk.
  const TmuxPane tmux(
      "cd " + folder.Path().string() + " && unset NO_COLOR; seq 5; (ulimit -f 0; NullDir=1 exec " +
          kProgram + " /i" + std::string(78, 'x') +
          "); printf \"after-%s\\n\" $?; IFS= read -r L; printf \"read-[%s]\" \"$L\"",
      80, 60);
  ASSERT_TRUE(tmux.WaitFor("BUG"));
  tmux.SendKeys("ab Enter");
  ASSERT_TRUE(tmux.WaitFor("read-"));
  const Pane pane = tmux.Capture();
  for (unsigned line = 1; line <= 5; ++line) {
    EXPECT_EQ(TextAt(pane, line, 1, 2), std::to_string(line) + " ") << "earlier lines intact";
  }
  const Layout layout = LayoutFor(80, 6);
  EXPECT_EQ(RowText(pane, layout, 1), " Non-numeric value for /I parameter");
  const std::string failure = "\u2591BUG\u2591101\u2591CRASH\u2591255/Non-numeric";
  EXPECT_EQ(RowText(pane, layout, 24).substr(0, failure.size()), failure);
  EXPECT_EQ(RowCell(pane, layout, 24, 1).bg, kRed);
  // The run-time error line stands where the cursor was, below the message.
  EXPECT_EQ(RowText(pane, layout, 6).substr(0, 21), "Runtime error 101 at ");
  EXPECT_EQ(TextAt(pane, layout.first_line + 26, 1, 10), "after-101 ") << "the prompt comes below";
  EXPECT_EQ(TextAt(pane, layout.first_line + 27, 1, 9), "read-[b] ");
}

// Ctrl-Z in the key wait of a record that could not be written stops the
// job, and the shell puts the terminal back into its own line mode. After
// `fg` the wait goes on as before: one key, without Enter, ends it.
TEST(TerminalRun, KeyWaitTakesOneKeyAgainAfterCtrlZAndFg) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const TempFolder folder;
  // No file may grow in the run (ulimit -f 0), so the record cannot be written.
  const TmuxPane tmux("cd " + folder.Path().string() +
                      " && ulimit -f 0 && NullDir=1 exec bash --norc --noprofile -i");
  tmux.SendKeys("'" + kProgram + " /i" + std::string(78, 'x') + "' Enter");
  ASSERT_TRUE(tmux.WaitFor("BUG"));
  tmux.SendKeys("C-z");
  ASSERT_TRUE(tmux.WaitFor("Stopped"));
  tmux.SendKeys("fg Enter");
  // A key typed before the mode is set again would wait for Enter all the
  // same, but be shown.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  tmux.SendKeys("q");
  EXPECT_TRUE(tmux.WaitFor("Runtime error 101")) << "the key alone did not end the wait";
}

// Ctrl-C during the second's pause after an error message ends the run: the
// terminal is back in its own colours with the cursor shown, and the program
// dies by SIGINT, so the shell running it in a loop stops the loop, as it
// does for any other program.
TEST(TerminalRun, CtrlCStopsACallingLoop) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const TempFolder folder;
  // bash goes on with its loop after a program that handled Ctrl-C and
  // exited, and stops it after one that died by SIGINT. The pane's own shell
  // keeps running through its trap and tells how bash ended.
  const TmuxPane tmux("cd " + folder.Path().string() +
                      "; unset NO_COLOR; trap \"echo trapped\" INT; bash -c \"for i in 1 2 3; "
                      "do NullDir=1 " +
                      kProgram + " /jQ; echo loop-\\$i-\\$?; done\"; echo after-bash-$?");
  ASSERT_TRUE(tmux.WaitFor("Must be one of the following"));
  tmux.SendKeys("C-c");
  ASSERT_TRUE(tmux.WaitFor("after-bash-"));
  const Pane pane = tmux.Capture();
  EXPECT_EQ(FindLine(pane, "loop-1"), 0u) << "the loop went on after Ctrl-C";
  const unsigned after = FindLine(pane, "after-bash-");
  ASSERT_GT(after, 0u);
  EXPECT_EQ(TextAt(pane, after, 1, 14), "after-bash-130") << "bash ended by SIGINT";
  EXPECT_EQ(At(pane, after, 1).fg, -1) << "the terminal's own colours";
  EXPECT_EQ(At(pane, after, 1).bg, -1);
  EXPECT_EQ(tmux.Format("#{cursor_flag}"), "1") << "the cursor is visible";
}

// A run in the background of a shell with job control never stops on the
// terminal: a run that shows nothing does not touch it, and one that shows
// something writes plain text to standard error. With `stty tostop` any
// write to the terminal from the background would stop the program.
TEST(TerminalRun, BackgroundRunsNeverStop) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const std::string message = "\n Invalid /J value\n\nMust be one of the following:  NLR\n\n\n";
  struct Row {
    bool tostop;
    std::string command;  // started with & after NullDir=1 and the program
    int exit_code;
    std::string batch_file;  // expected SETVAR.BAT, or empty for none
    std::string errors;      // expected errors.txt, or empty for none
    bool message_in_pane;
  };
  const Row rows[] = {
      {true, "/vBG /b@ </dev/null >/dev/null 2>&1", 0, BatchFile("SET X=BG"), "", false},
      {true, "/vBG /b@", 0, BatchFile("SET X=BG"), "", false},
      {true, "/jQ 2>errors.txt", 255, "", message, false},
      {false, "/jQ", 255, "", "", true},
  };
  for (const Row& row : rows) {
    const TempFolder folder;
    const TmuxPane tmux("cd " + folder.Path().string() + "; set -m; stty " +
                        (row.tostop ? "tostop" : "-tostop") + "; NullDir=1 " + kProgram + " " +
                        row.command + " & wait $!; printf \"after-%s\" $?");
    ASSERT_TRUE(tmux.WaitFor("after-")) << row.command << ": the run stopped";
    const Pane pane = tmux.Capture();
    const unsigned after = FindLine(pane, "after-");
    ASSERT_GT(after, 0u) << row.command;
    const std::string status = "after-" + std::to_string(row.exit_code) + " ";
    EXPECT_EQ(TextAt(pane, after, 1, static_cast<unsigned>(status.size())), status) << row.command;
    EXPECT_EQ(ReadFile(folder / "SETVAR.BAT").value_or(""), row.batch_file) << row.command;
    EXPECT_EQ(ReadFile(folder / "errors.txt").value_or(""), row.errors) << row.command;
    const unsigned headline = FindLine(pane, " Invalid /J value");
    EXPECT_EQ(headline != 0, row.message_in_pane) << row.command;
    if (headline != 0) {
      EXPECT_EQ(At(pane, headline, 2).bg, -1) << "plain text, without colour";
    }
  }
}

// The terminal holds keys typed before the program ran: a run, silent or
// not, leaves them for the next reader. A run that shows nothing writes
// nothing to the terminal.
TEST(TerminalRun, KeysTypedAheadStayForTheNextReader) {
  struct Row {
    std::string arguments;
    int exit_code;
    std::string shown;  // a text the terminal shows; empty: nothing at all
  };
  const Row rows[] = {
      {"/vA /b@", 0, ""},
      {"/jQ", 255, "Invalid /J value"},
      {"", 255, "Purpose:"},
  };
  for (const Row& row : rows) {
    const std::string label = "'" + row.arguments + "'";
    const TempFolder folder;
    // The first read takes "go" only, so the typed line waits in the
    // terminal while the program runs.
    PtyTerminal terminal("cd " + folder.Path().string() +
                         " && stty -echo && printf 'start\\n' && read -r GO && "
                         "TERM=xterm NullDir=1 " +
                         kProgram + " " + row.arguments +
                         "; printf 'rc=%s\\n' $?; IFS= read -r FIRST; IFS= read -r SECOND; "
                         "printf 'read=[%s][%s]\\n' \"$FIRST\" \"$SECOND\"");
    ASSERT_TRUE(terminal.Started()) << label;
    ASSERT_TRUE(terminal.WaitFor("start\r\n")) << label;
    terminal.Type("go\ntyped ahead\n");
    ASSERT_TRUE(terminal.WaitFor("rc=")) << label;
    terminal.Type("second\n");
    ASSERT_TRUE(terminal.WaitForEnd()) << label;
    const std::string& shown = terminal.Shown();
    EXPECT_NE(shown.find("read=[typed ahead][second]"), std::string::npos) << label << "\n"
                                                                           << shown;
    const std::size_t start = shown.find("start\r\n") + 7;
    const std::string run = shown.substr(start, shown.find("rc=") - start);
    EXPECT_NE(shown.find("rc=" + std::to_string(row.exit_code)), std::string::npos) << label;
    if (row.shown.empty()) {
      EXPECT_EQ(run, "") << label << ": a silent run writes nothing to the terminal";
    } else {
      EXPECT_NE(run.find(row.shown), std::string::npos) << label << "\n" << run;
    }
  }
}

}  // namespace
}  // namespace tamrik::testing
