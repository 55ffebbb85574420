// The presenters' shared part: the cells as last shown, the stand-in that
// opens the real display only once there is something to show, and the
// screen as plain lines of text.
//
// The kinds: a display of cells (cell_presenter.h), which is an ANSI
// terminal on the host and the console's cells on Windows; and on both plain
// text without any escape sequence (a `dumb` terminal, or standard error
// when there is no terminal or console to show the screen on). The terminal or console is only
// opened once there is something to show (ShownOnDemand).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/emulated/emulated_pc.h"
#include "platform/emulated/runtime.h"

namespace tamrik::display {

using emulated::PcState;
using emulated::Presenter;

// Where a presenter's bytes go: a terminal, standard error. A destination
// that has gone away takes nothing more, and that is no reason to stop the
// program, so nothing is reported back.
using ByteSink = std::function<void(std::string_view bytes)>;

// How plain lines are spelled: the characters of a row (code page bytes,
// trailing blanks gone) in the encoding the reader expects, and the line end.
struct PlainForm {
  std::string (*encode)(std::string_view row);
  std::string_view line_end;
};
// UTF-8 with LF.
std::string Utf8Row(std::string_view row);
inline constexpr PlainForm kUtf8Lines = {Utf8Row, "\n"};

// The screen as plain lines of text without any escape sequence.
std::unique_ptr<Presenter> MakePlainPresenter(ByteSink sink, const PcState& pc,
                                              PlainForm form = kUtf8Lines);

// What the presenters share: the cells as last shown.
class ScreenMirror {
 protected:
  // A blank in light grey on black, which a terminal shows in its own
  // colours: every cell of the start-up screen.
  static constexpr std::uint16_t kDefaultBlank = 0x0720;

  // `blank`: what an empty cell looks like where the screen is shown (a
  // console's own colours); the mirror starts with every cell so.
  explicit ScreenMirror(const PcState& pc, std::uint16_t blank = kDefaultBlank);

  std::uint16_t Cell(const PcState& pc, unsigned row, unsigned column) const;
  std::uint16_t& Shown(unsigned row, unsigned column) {
    return shown_[row * emulated::kScreenColumns + column];
  }
  // The shown rows moved up one, as the screen scrolls; the bottom row is blank.
  void MirrorScrolledUp();
  // Forgets what was shown of `row` and the rows below it.
  void ForgetFrom(unsigned row);

  unsigned rows_;
  std::uint16_t blank_;
  std::vector<std::uint16_t> shown_;  // rows_ x 80 cells as they are shown
};

// A presenter that stands in for the real one until the program shows
// something: as long as the screen and its cursor look as they did at
// start-up it does nothing at all, so that a run that shows nothing (a
// successful one) leaves the terminal or console alone. On the first event
// that shows something it opens the real presenter (Open) and hands
// everything to it.
class ShownOnDemand : public Presenter {
 public:
  explicit ShownOnDemand(const PcState& pc);

  void BeforeLineFeed(const PcState& pc) override;
  void ScreenCleared(const PcState& pc) override;
  void Bell() override;
  void Sync(const PcState& pc) override;
  void Finish(const PcState& pc) override;

 protected:
  // The presenter that shows the screen from now on; called once.
  virtual std::unique_ptr<Presenter> Open(const PcState& pc) = 0;
  Presenter& Opened(const PcState& pc);

 private:
  // Whether the screen and its cursor still look as they did at start-up.
  bool Untouched(const PcState& pc) const;

  std::unique_ptr<Presenter> shown_on_;  // null until opened
  // The cursor and whether it is hidden at start-up.
  std::uint8_t start_row_, start_column_;
  bool start_hidden_;
};

}  // namespace tamrik::display
