// A real terminal for a test: a tmux server of its own with one pane running
// a shell command, read back cell by cell with its colours.
//
//   if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
//   const TmuxPane tmux("unset NO_COLOR; " + program + "; printf \"after-%s\" $?");
//   ASSERT_TRUE(tmux.WaitFor("after-"));
//   const Pane pane = tmux.Capture();
//   EXPECT_EQ(TextAt(pane, 1, 1, 6), "before");
//   EXPECT_EQ(At(pane, 1, 1).fg, 4);
//
// The pane is 80x25 unless told otherwise, the size of a PC text screen. The
// script runs in sh with the test's own environment, and with TERM as tmux
// sets it for its panes; a script that needs NO_COLOR set or unset says so
// itself. The server is ended, and its socket removed, when the TmuxPane goes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/shell.h"

namespace tamrik::testing {

// One cell of a captured pane: its character (UTF-8) and how it is shown.
// Colours are ANSI numbers 0-15, or -1 for the terminal's own colour.
struct Shown {
  std::string text = " ";
  int fg = -1, bg = -1;
  bool bold = false, reverse = false;
};
// The pane's rows from the top, each its cells from the left. tmux leaves
// out the blanks in the terminal's own colours at the end of a row.
using Pane = std::vector<std::vector<Shown>>;

// Applies the parameters of one SGR sequence ("1;33;44") to `style`.
inline void ApplySgr(const std::string& parameters, Shown& style) {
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

// Reads `capture-pane -e` output the way a terminal shows it. The newline
// that ends the last row starts no further row.
inline Pane ParsePane(const std::string& capture) {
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
      if (i + 1 < capture.size()) pane.emplace_back();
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

inline bool HaveTmux() {
  return Shell("command -v tmux >/dev/null 2>&1").status == 0;
}

class TmuxPane {
 public:
  // Starts the server with one `columns` x `rows` pane running `script`
  // (which must not contain a single quote), kept open afterwards.
  explicit TmuxPane(const std::string& script, unsigned columns = 80, unsigned rows = 25)
      : socket_(NewSocketPath()), tmux_("tmux -S " + socket_ + " -f /dev/null ") {
    // The server's SHELL is the panes' shell: sh, whatever the test's own is.
    Shell("SHELL=/bin/sh " + tmux_ + "new-session -d -x " + std::to_string(columns) + " -y " +
          std::to_string(rows) + " '" + script + "; sleep 60' 2>&1");
  }
  ~TmuxPane() {
    Shell(tmux_ + "kill-server 2>&1");
    unlink(socket_.c_str());  // tmux leaves it behind
  }
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // Waits until the pane has shown `text`, in view or scrolled into its
  // history, where lines that the terminal wrapped count as one; false after
  // 30 seconds.
  bool WaitFor(const std::string& text) const {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < limit) {
      if (Shell(tmux_ + "capture-pane -p -J -S -").output.find(text) != std::string::npos)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  // The pane as shown now; -N keeps coloured blanks at the ends of rows.
  Pane Capture() const { return ParsePane(Shell(tmux_ + "capture-pane -e -N -p").output); }
  // Everything the pane has shown, its history first, with lines that the
  // terminal wrapped joined again.
  Pane CaptureAll() const {
    return ParsePane(Shell(tmux_ + "capture-pane -e -N -J -p -S -").output);
  }
  // Types into the pane: tmux key names separated by blanks, such as
  // "ab Enter" (a word that is no key name is typed as its characters).
  void SendKeys(const std::string& keys) const { Shell(tmux_ + "send-keys " + keys + " 2>&1"); }
  // A tmux format such as "#{cursor_flag}" for the pane, without the newline.
  std::string Format(const std::string& format) const {
    std::string value = Shell(tmux_ + "display-message -p '" + format + "'").output;
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }

 private:
  // One per pane: the process id, and a count for a second pane in the same process.
  static std::string NewSocketPath() {
    static unsigned panes = 0;
    return "/tmp/tamrik-tmux-" + std::to_string(getpid()) + "-" + std::to_string(panes++);
  }

  std::string socket_;
  std::string tmux_;
};

// The cell at `column` of `row`, both from 1: a blank in the terminal's own
// colours past a row's end, and a test failure for a row the pane lacks.
inline Shown At(const Pane& pane, unsigned row, unsigned column) {
  if (row == 0 || row > pane.size() || column == 0) {
    ADD_FAILURE() << "no cell at row " << row << " column " << column << " of a pane of "
                  << pane.size() << " rows";
    return Shown{};
  }
  const auto& cells = pane[row - 1];
  return column <= cells.size() ? cells[column - 1] : Shown{};
}

// The text of `length` cells from `column` of `row`.
inline std::string TextAt(const Pane& pane, unsigned row, unsigned column, unsigned length) {
  std::string text;
  for (unsigned i = 0; i < length; ++i) text += At(pane, row, column + i).text;
  return text;
}

}  // namespace tamrik::testing
