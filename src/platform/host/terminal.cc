// The terminal opened on first use; see terminal.h.
#include "platform/host/terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host/locale_text.h"
#include "platform/host/runtime.h"

namespace tamrik::host {

namespace {

// Everything goes out, however the terminal takes it in pieces; a terminal
// that has gone away takes nothing more.
display::ByteSink WriterTo(int fd) {
  return [fd](std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) break;
      done += static_cast<std::size_t>(written);
    }
  };
}

}  // namespace

std::unique_ptr<Presenter> MakeAnsiPresenter(display::ByteSink sink, bool colour, unsigned columns,
                                             unsigned lines, const PcState& pc);

std::unique_ptr<Presenter> MakePresenter(int fd, PresenterStyle style, unsigned columns,
                                         unsigned lines, const PcState& pc) {
  if (style == PresenterStyle::kPlain) return display::MakePlainPresenter(WriterTo(fd), pc);
  return MakeAnsiPresenter(WriterTo(fd), style == PresenterStyle::kColour, columns, lines, pc);
}

TerminalPresenter::TerminalPresenter(const PcState& pc, PresenterStyle style)
    : ShownOnDemand(pc), style_(style) {}

std::unique_ptr<Presenter> TerminalPresenter::Open(const PcState& pc) {
  // An answer (help, version) sent to a file or a pipe is text for it, in
  // the locale's encoding.
  if (emulated::Emulated().answer && !isatty(STDOUT_FILENO)) {
    return display::MakePlainPresenter(WriterTo(STDOUT_FILENO), pc, {FromCodePage437, "\n"});
  }
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  // Only the foreground job may use the terminal; asking which job that is
  // neither waits nor stops.
  if (fd >= 0 && tcgetpgrp(fd) == getpgrp()) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
      size.ws_col = emulated::kScreenColumns;
      size.ws_row = 25;
    }
    terminal_fd_ = fd;
    Host().key_fd = fd;
    return MakePresenter(fd, style_, size.ws_col, size.ws_row, pc);
  }
  if (fd >= 0) close(fd);
  return MakePresenter(STDERR_FILENO, PresenterStyle::kPlain, emulated::kScreenColumns, 0, pc);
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
