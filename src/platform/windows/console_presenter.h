// The presenter of the Windows program: once the program shows something,
// the screen goes onto the console's cells (CONOUT$) below what the console
// showed before, in the characters of the console's code page; without a
// console (output redirected in a job that has none) it goes to standard
// error as plain text.
#pragma once

#include <memory>

#include "platform/display/presenter.h"

namespace tamrik::windows {

class WindowsPresenter final : public display::ShownOnDemand {
 public:
  explicit WindowsPresenter(const emulated::PcState& pc) : ShownOnDemand(pc) {}

  // Whether text for standard output (the run-time error line) belongs on
  // the screen: standard output is the console, and the screen is shown
  // there, or nowhere yet, in which case it opens there now. When the screen
  // went to a redirected standard error, such text goes to the console
  // itself, beside the screen rather than into that file.
  bool ShowsStandardOutput(const emulated::PcState& pc);

 private:
  std::unique_ptr<emulated::Presenter> Open(const emulated::PcState& pc) override;

  bool opened_ = false;
  bool for_standard_output_ = false;
};

}  // namespace tamrik::windows
