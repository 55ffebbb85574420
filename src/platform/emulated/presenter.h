// The interface between the emulated console and whatever shows its screen.
#pragma once

#include "platform/emulated/emulated_pc.h"

namespace tamrik::emulated {

// Whoever shows the emulated text screen somewhere real: a terminal, a
// console's cells, plain lines of text. The console tells it where lines
// feed and the screen clears, and asks it to catch up after every operation;
// it compares screen memory with what it last showed, so direct screen
// writes show too. Every presenter starts from the start-up screen: blank,
// in light grey on black.
class Presenter {
 public:
  virtual ~Presenter() = default;

  // The cursor is on the row that it is about to leave by a line feed; on
  // the bottom row the screen is about to scroll.
  virtual void BeforeLineFeed(const PcState& pc) = 0;
  virtual void ScreenCleared(const PcState& pc) = 0;
  virtual void Bell() = 0;
  // Brings what is shown up to date with screen memory and the cursor.
  virtual void Sync(const PcState& pc) = 0;
  // The last Sync, and whatever leaves the output as it was found.
  virtual void Finish(const PcState& pc) = 0;
};

}  // namespace tamrik::emulated
