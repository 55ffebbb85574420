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

 private:
  std::unique_ptr<emulated::Presenter> Open(const emulated::PcState& pc) override;
};

}  // namespace tamrik::windows
