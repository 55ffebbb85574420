// A terminal played by the test: a pseudo-terminal whose other end runs a
// shell script, as a terminal window runs a shell. The test sees every byte
// written to the terminal, types keys into it and can send the script a
// signal. A request for the cursor position (ESC [ 6 n) is answered at once,
// as a local terminal does, for whatever in the script asks (our program
// never does).
//
//   PtyTerminal terminal("stty -echo; printf 'start\\n'; exec " + program);
//   ASSERT_TRUE(terminal.WaitFor("start\r\n"));
//   terminal.Type("typed ahead\n");
//   ASSERT_TRUE(terminal.WaitForEnd());
//   EXPECT_EQ(terminal.ExitCode(), 0);
//
// Every wait ends after a generous time limit, so that a program that hangs
// fails the test instead of stopping the suite.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <string>

namespace tamrik::testing {

class PtyTerminal {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kTimeLimit = std::chrono::seconds(30);
  // The answer a terminal gives when its cursor is at row 5, column 1.
  static constexpr const char* kAnswer = "\x1b[5;1R";

  explicit PtyTerminal(const std::string& script, unsigned columns = 80, unsigned rows = 25) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    child_ = forkpty(&master_, nullptr, nullptr, &size);
    if (child_ == 0) {
      execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~PtyTerminal() {
    if (child_ > 0 && !ended_) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  bool Started() const { return child_ > 0; }

  void Type(const std::string& keys) {
    if (write(master_, keys.data(), keys.size()) < 0) shown_ += "<typing failed>";
  }

  // Sends `number` to the script, or to the program it became by exec.
  void Signal(int number) {
    if (child_ > 0 && !ended_) kill(child_, number);
  }

  // Plays the terminal until `done` says so; false after the time limit.
  bool WaitUntil(const std::function<bool()>& done) {
    const auto limit = Clock::now() + kTimeLimit;
    while (!done()) {
      if (ended_ || Clock::now() >= limit) return false;
      pollfd ready{.fd = master_, .events = POLLIN, .revents = 0};
      if (poll(&ready, 1, 10) > 0) Take();
      Reap();
    }
    return true;
  }
  // Plays the terminal until it has shown `text`; false after the time limit.
  bool WaitFor(const std::string& text) {
    return WaitUntil([&] { return shown_.find(text) != std::string::npos; });
  }
  // Plays the terminal until the script has ended; false after the time limit.
  bool WaitForEnd() {
    return WaitUntil([&] { return ended_; });
  }

  // Everything written to the terminal so far.
  const std::string& Shown() const { return shown_; }
  // The script's exit code, or -1 while it runs or when a signal ended it.
  int ExitCode() const { return exit_code_; }
  // The signal that ended the script, or 0.
  int EndSignal() const { return end_signal_; }

 private:
  void Take() {
    char bytes[4096];
    const ssize_t count = read(master_, bytes, sizeof bytes);
    if (count <= 0) return;  // EIO once the script and its children have closed the terminal
    const std::size_t from = shown_.size() >= 3 ? shown_.size() - 3 : 0;
    shown_.append(bytes, static_cast<std::size_t>(count));
    for (std::size_t at = shown_.find("\x1b[6n", from); at != std::string::npos;
         at = shown_.find("\x1b[6n", at + 1)) {
      Type(kAnswer);
    }
  }

  void Reap() {
    int status = 0;
    if (ended_ || waitpid(child_, &status, WNOHANG) != child_) return;
    // The script is gone; what it wrote last is still to be read.
    while (true) {
      pollfd ready{.fd = master_, .events = POLLIN, .revents = 0};
      if (poll(&ready, 1, 0) <= 0 || (ready.revents & POLLIN) == 0) break;
      const std::size_t before = shown_.size();
      Take();
      if (shown_.size() == before) break;
    }
    ended_ = true;
    exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    end_signal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }

  int master_ = -1;
  pid_t child_ = -1;
  bool ended_ = false;
  int exit_code_ = -1;
  int end_signal_ = 0;
  std::string shown_;
};

}  // namespace tamrik::testing
