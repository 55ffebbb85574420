// The host program's terminal, opened the first time the program shows
// something. A run that shows nothing (a successful one) leaves the terminal
// alone: it is not opened, its settings are not touched and nothing is
// written to it or read from it.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/presenter.h"
#include "platform/emulated/emulated_pc.h"

namespace tamrik::host {

using emulated::PcState;
using emulated::Presenter;

enum class PresenterStyle : std::uint8_t { kColour, kMono, kPlain };

// A presenter writing to `fd` (not owned), a terminal of `columns` x `lines`
// (the plain kind needs neither), for the attached PC's screen.
std::unique_ptr<Presenter> MakePresenter(int fd, PresenterStyle style, unsigned columns,
                                         unsigned lines, const PcState& pc);

// The presenter of the host program: once the program shows something it
// opens the controlling terminal and hands everything to a presenter of
// `style` on it, which also becomes the terminal that keys are read from.
// Without a controlling terminal, or when the program runs in the background
// (not in the terminal's foreground process group, where writing to the
// terminal or changing its settings would stop it), the screen goes to
// standard error as plain text instead.
class TerminalPresenter final : public display::ShownOnDemand {
 public:
  TerminalPresenter(const PcState& pc, PresenterStyle style);

  // Whether standard output is the terminal that shows the screen, so that
  // text for it belongs on the console; opens the terminal when standard
  // output is a terminal at all.
  bool ShowsStandardOutput(const PcState& pc);

 private:
  std::unique_ptr<Presenter> Open(const PcState& pc) override;

  PresenterStyle style_;
  int terminal_fd_ = -1;
};

}  // namespace tamrik::host
