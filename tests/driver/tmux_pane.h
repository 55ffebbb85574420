// A real terminal for the program: a tmux server of its own with one 80x25
// pane running a shell command, read back cell by cell with its colours.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace tamrik::testing {

// One cell of a captured pane: its character (UTF-8) and its colours, ANSI
// numbers 0-15, or -1 for the terminal's own colour.
struct Shown {
  std::string text = " ";
  int fg = -1, bg = -1;
};
using Pane = std::vector<std::vector<Shown>>;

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

// Reads `capture-pane -e` output the way a terminal shows it.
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

inline std::string Shell(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  std::size_t count;
  while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
  pclose(pipe);
  return output;
}

inline bool HaveTmux() {
  return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

class TmuxPane {
 public:
  explicit TmuxPane(const std::string& script)
      : socket_("/tmp/tamrik-help-tmux-" + std::to_string(getpid())),
        tmux_("tmux -S " + socket_ + " -f /dev/null ") {
    Shell(tmux_ + "new-session -d -x 80 -y 25 '" + script + "; sleep 60' 2>&1");
  }
  ~TmuxPane() {
    Shell(tmux_ + "kill-server 2>&1");
    unlink(socket_.c_str());
  }
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // Waits until the pane shows `text`; false after 20 seconds.
  bool WaitFor(const std::string& text) const {
    for (int tries = 0; tries < 200; ++tries) {
      if (Shell(tmux_ + "capture-pane -p").find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  Pane Capture() const { return ParsePane(Shell(tmux_ + "capture-pane -e -N -p")); }
  std::string Format(const std::string& format) const {
    std::string value = Shell(tmux_ + "display-message -p '" + format + "'");
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }

 private:
  std::string socket_;
  std::string tmux_;
};

// The cell at `column` of `row`, both from 1; a blank past a row's end.
inline Shown At(const Pane& pane, unsigned row, unsigned column) {
  if (row - 1 >= pane.size() || column - 1 >= pane[row - 1].size()) return Shown{};
  return pane[row - 1][column - 1];
}

// The text of `length` cells from `column` of `row`.
inline std::string TextAt(const Pane& pane, unsigned row, unsigned column, unsigned length) {
  std::string text;
  for (unsigned i = 0; i < length; ++i) text += At(pane, row, column + i).text;
  return text;
}

}  // namespace tamrik::testing
