#include "platform/emulated/presenter.h"

#include <unistd.h>

#include <cerrno>

namespace tamrik::host {

std::unique_ptr<Presenter> MakeAnsiPresenter(int fd, bool colour, unsigned columns, unsigned lines,
                                             const PcState& pc);
std::unique_ptr<Presenter> MakePlainPresenter(int fd, const PcState& pc);

std::unique_ptr<Presenter> MakePresenter(int fd, PresenterStyle style, unsigned columns,
                                         unsigned lines, const PcState& pc) {
  if (style == PresenterStyle::kPlain) return MakePlainPresenter(fd, pc);
  return MakeAnsiPresenter(fd, style == PresenterStyle::kColour, columns, lines, pc);
}

ScreenMirror::ScreenMirror(int fd, const PcState& pc)
    : fd_(fd), rows_(pc.console_rows), shown_(rows_ * kColumns, kDefaultBlank) {}

std::uint16_t ScreenMirror::Cell(const PcState& pc, unsigned row, unsigned column) const {
  return ReadWord(pc, ScreenSegment(pc), static_cast<std::uint16_t>((row * kColumns + column) * 2));
}

void ScreenMirror::Flush() {
  std::size_t done = 0;
  while (done < out_.size()) {
    const ssize_t written = write(fd_, out_.data() + done, out_.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
  out_.clear();
}

}  // namespace tamrik::host
