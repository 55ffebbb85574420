// The host program's terminal, opened the first time the program shows
// something. A run that shows nothing (a successful one) leaves the terminal
// alone: it is not opened, its settings are not touched and nothing is
// written to it or read from it.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/host/emulated_pc.h"
#include "platform/host/presenter.h"

namespace tamrik::host {

// A presenter that stands in for the terminal: on the first event that shows
// something it opens the controlling terminal and hands everything to a
// presenter of `style` on it, which also becomes the terminal that keys are
// read from. Without a controlling terminal, or when the program runs in the
// background (not in the terminal's foreground process group, where writing
// to the terminal or changing its settings would stop it), the screen goes
// to standard error as plain text instead.
class TerminalPresenter final : public Presenter {
 public:
  TerminalPresenter(const PcState& pc, PresenterStyle style);

  void BeforeLineFeed(const PcState& pc) override;
  void ScreenCleared(const PcState& pc) override;
  void Bell() override;
  void Sync(const PcState& pc) override;
  void Finish(const PcState& pc) override;

  // Whether standard output is the terminal that shows the screen, so that
  // text for it belongs on the console; opens the terminal when standard
  // output is a terminal at all.
  bool ShowsStandardOutput(const PcState& pc);

 private:
  // Whether the screen and its cursor still look as they did at start-up.
  bool Untouched(const PcState& pc) const;
  Presenter& Opened(const PcState& pc);

  PresenterStyle style_;
  std::unique_ptr<Presenter> shown_on_;  // null until the terminal is opened
  int terminal_fd_ = -1;
  // The cursor and whether it is hidden at start-up.
  std::uint8_t start_row_, start_column_;
  bool start_hidden_;
};

}  // namespace tamrik::host
