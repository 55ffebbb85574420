// What the presenters share: the mirror of the shown cells and the
// presenter that opens its terminal or console only when needed.
#include "platform/emulated/presenter.h"

#include <utility>

namespace tamrik::emulated {

namespace {

constexpr unsigned kColumns = 80;

std::uint16_t CellAt(const PcState& pc, unsigned cell) {
  return ReadWord(pc, ScreenSegment(pc), static_cast<std::uint16_t>(cell * 2));
}

bool CursorHidden(const PcState& pc) {
  return (ReadByte(pc, kBiosDataSegment, kBdaCursorStart) & kCursorHidden) != 0;
}

}  // namespace

ScreenMirror::ScreenMirror(ByteSink sink, const PcState& pc)
    : sink_(std::move(sink)), rows_(pc.console_rows), shown_(rows_ * kColumns, kDefaultBlank) {}

std::uint16_t ScreenMirror::Cell(const PcState& pc, unsigned row, unsigned column) const {
  return CellAt(pc, row * kColumns + column);
}

void ScreenMirror::Flush() {
  if (!out_.empty()) sink_(out_);
  out_.clear();
}

ShownOnDemand::ShownOnDemand(const PcState& pc)
    : start_row_(ReadByte(pc, kBiosDataSegment, kBdaCursorRow)),
      start_column_(ReadByte(pc, kBiosDataSegment, kBdaCursorColumn)),
      start_hidden_(CursorHidden(pc)) {
  for (unsigned cell = 0; cell < pc.console_rows * kColumns; ++cell) {
    start_cells_.push_back(CellAt(pc, cell));
  }
}

bool ShownOnDemand::Untouched(const PcState& pc) const {
  if (ReadByte(pc, kBiosDataSegment, kBdaCursorRow) != start_row_ ||
      ReadByte(pc, kBiosDataSegment, kBdaCursorColumn) != start_column_ ||
      CursorHidden(pc) != start_hidden_) {
    return false;
  }
  for (unsigned cell = 0; cell < start_cells_.size(); ++cell) {
    if (CellAt(pc, cell) != start_cells_[cell]) return false;
  }
  return true;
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

}  // namespace tamrik::emulated
