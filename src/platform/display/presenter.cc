// What the presenters share: the mirror of the shown cells and the
// presenter that opens its terminal or console only when needed.
#include "platform/display/presenter.h"

#include <algorithm>

namespace tamrik::display {

// The cells and the cursor are read straight from the emulated PC's memory.
using namespace emulated;

namespace {

std::uint16_t CellAt(const PcState& pc, unsigned row, unsigned column) {
  return ReadWord(pc, ScreenSegment(pc), CellOffset(row, column));
}

bool CursorHidden(const PcState& pc) {
  return (ReadByte(pc, kBiosDataSegment, kBdaCursorStart) & kCursorHidden) != 0;
}

}  // namespace

ScreenMirror::ScreenMirror(const PcState& pc, std::uint16_t blank)
    : rows_(pc.console_rows), blank_(blank), shown_(rows_ * kScreenColumns, blank) {}

std::uint16_t ScreenMirror::Cell(const PcState& pc, unsigned row, unsigned column) const {
  return CellAt(pc, row, column);
}

void ScreenMirror::MirrorScrolledUp() {
  std::copy(shown_.begin() + kScreenColumns, shown_.end(), shown_.begin());
  std::fill(shown_.end() - kScreenColumns, shown_.end(), blank_);
}

void ScreenMirror::ForgetFrom(unsigned row) {
  std::fill(shown_.begin() + row * kScreenColumns, shown_.end(), blank_);
}

ShownOnDemand::ShownOnDemand(const PcState& pc)
    : start_row_(ReadByte(pc, kBiosDataSegment, kBdaCursorRow)),
      start_column_(ReadByte(pc, kBiosDataSegment, kBdaCursorColumn)),
      start_hidden_(CursorHidden(pc)) {}

bool ShownOnDemand::Untouched(const PcState& pc) const {
  if (ReadByte(pc, kBiosDataSegment, kBdaCursorRow) != start_row_ ||
      ReadByte(pc, kBiosDataSegment, kBdaCursorColumn) != start_column_ ||
      CursorHidden(pc) != start_hidden_) {
    return false;
  }
  return !pc.screen_changed;
}

Presenter& ShownOnDemand::Opened(const PcState& pc) {
  if (shown_on_ == nullptr) shown_on_ = Open(pc);
  return *shown_on_;
}

void ShownOnDemand::BeforeLineFeed(const PcState& pc) {
  Opened(pc).BeforeLineFeed(pc);
}

void ShownOnDemand::ScreenCleared(const PcState& pc) {
  Opened(pc).ScreenCleared(pc);
}

void ShownOnDemand::Bell() {
  Opened(Pc()).Bell();
}

void ShownOnDemand::Sync(const PcState& pc) {
  if (shown_on_ == nullptr && Untouched(pc)) return;
  Opened(pc).Sync(pc);
}

void ShownOnDemand::Finish(const PcState& pc) {
  if (shown_on_ == nullptr && Untouched(pc)) return;
  Opened(pc).Finish(pc);
}

}  // namespace tamrik::display
