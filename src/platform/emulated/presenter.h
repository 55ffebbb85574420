// A presenter shows the emulated text screen somewhere real. The console
// tells it where lines feed and the screen clears, and asks it to catch up
// after every operation; it compares screen memory with what it last showed,
// so direct screen writes show too. Every presenter starts from the host's
// start-up screen: blank, in light grey on black.
//
// Two kinds: an ANSI terminal (colour, or bold and reverse video only for the
// black-and-white modes), and plain text without any escape sequence (a
// `dumb` terminal, or standard error when the program cannot use its
// terminal). The terminal itself is only opened once there is something to
// show (terminal.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/emulated/emulated_pc.h"

namespace tamrik::host {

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

enum class PresenterStyle : std::uint8_t { kColour, kMono, kPlain };

// A presenter writing to `fd` (not owned), a terminal of `columns` x `lines`
// (the plain kind needs neither), for the attached PC's screen.
std::unique_ptr<Presenter> MakePresenter(int fd, PresenterStyle style, unsigned columns,
                                         unsigned lines, const PcState& pc);

// What both kinds share: the cells as last shown, and output gathered into
// one write.
class ScreenMirror {
 protected:
  static constexpr unsigned kColumns = 80;
  // A blank in light grey on black, which a terminal shows in its own
  // colours: every cell of the start-up screen.
  static constexpr std::uint16_t kDefaultBlank = 0x0720;

  ScreenMirror(int fd, const PcState& pc);

  std::uint16_t Cell(const PcState& pc, unsigned row, unsigned column) const;
  std::uint16_t& Shown(unsigned row, unsigned column) { return shown_[row * kColumns + column]; }
  // Writes what has been gathered in out_; a terminal that has gone away
  // takes nothing more, and that is no reason to stop the program.
  void Flush();

  int fd_;
  unsigned rows_;
  std::vector<std::uint16_t> shown_;  // rows_ x 80 cells as they are shown
  std::string out_;
};

}  // namespace tamrik::host
