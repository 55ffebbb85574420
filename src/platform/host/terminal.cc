// The terminal opened on first use; see terminal.h.
#include "platform/host/terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host/runtime.h"

namespace tamrik::host {

namespace {

constexpr unsigned kColumns = 80;

bool CursorHidden(const PcState& pc) {
  return (ReadByte(pc, kBiosDataSegment, kBdaCursorStart) & kCursorHidden) != 0;
}

}  // namespace

TerminalPresenter::TerminalPresenter(const PcState& pc, PresenterStyle style)
    : style_(style),
      start_row_(ReadByte(pc, kBiosDataSegment, kBdaCursorRow)),
      start_column_(ReadByte(pc, kBiosDataSegment, kBdaCursorColumn)),
      start_hidden_(CursorHidden(pc)) {}

bool TerminalPresenter::Untouched(const PcState& pc) const {
  if (ReadByte(pc, kBiosDataSegment, kBdaCursorRow) != start_row_ ||
      ReadByte(pc, kBiosDataSegment, kBdaCursorColumn) != start_column_ ||
      CursorHidden(pc) != start_hidden_) {
    return false;
  }
  return !pc.screen_changed;
}

Presenter& TerminalPresenter::Opened(const PcState& pc) {
  if (shown_on_ != nullptr) return *shown_on_;
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  // Only the foreground job may use the terminal; asking which job that is
  // neither waits nor stops.
  if (fd >= 0 && tcgetpgrp(fd) == getpgrp()) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
      size.ws_col = 80;
      size.ws_row = 25;
    }
    terminal_fd_ = fd;
    Host().key_fd = fd;
    shown_on_ = MakePresenter(fd, style_, size.ws_col, size.ws_row, pc);
  } else {
    if (fd >= 0) close(fd);
    shown_on_ = MakePresenter(STDERR_FILENO, PresenterStyle::kPlain, kColumns, 0, pc);
  }
  return *shown_on_;
}

void TerminalPresenter::BeforeLineFeed(const PcState& pc) {
  Opened(pc).BeforeLineFeed(pc);
}

void TerminalPresenter::ScreenCleared(const PcState& pc) {
  Opened(pc).ScreenCleared(pc);
}

void TerminalPresenter::Bell() {
  Opened(Pc()).Bell();
}

void TerminalPresenter::Sync(const PcState& pc) {
  if (shown_on_ == nullptr && Untouched(pc)) return;
  Opened(pc).Sync(pc);
}

void TerminalPresenter::Finish(const PcState& pc) {
  if (shown_on_ == nullptr && Untouched(pc)) return;
  Opened(pc).Finish(pc);
}

bool TerminalPresenter::ShowsStandardOutput(const PcState& pc) {
  if (!isatty(STDOUT_FILENO)) return false;
  Opened(pc);
  struct stat output {};
  struct stat terminal {};
  return terminal_fd_ >= 0 && fstat(STDOUT_FILENO, &output) == 0 &&
         fstat(terminal_fd_, &terminal) == 0 && output.st_rdev == terminal.st_rdev;
}

}  // namespace tamrik::host
