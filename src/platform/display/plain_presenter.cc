// The screen as plain lines of text, without any escape sequence: each row
// goes out when the cursor leaves it by a line feed, and the rows that
// changed otherwise go out at the end. For a `dumb` terminal, and for
// standard error when the program cannot use its terminal or console.
#include <algorithm>
#include <utility>

#include "platform/display/glyphs.h"
#include "platform/display/presenter.h"

namespace tamrik::display {

// The cells and the cursor are read straight from the emulated PC's memory.
using namespace emulated;

namespace {

class PlainPresenter final : public Presenter, private ScreenMirror {
 public:
  PlainPresenter(ByteSink sink, const PcState& pc, PlainForm form)
      : ScreenMirror(pc), sink_(std::move(sink)), form_(form) {}

  void BeforeLineFeed(const PcState& pc) override {
    const unsigned row = ReadByte(pc, kBiosDataSegment, kBdaCursorRow);
    EmitRowText(pc, row);
    if (row + 1 == rows_) MirrorScrolledUp();
    Flush();
  }

  void ScreenCleared(const PcState& pc) override {
    for (unsigned row = 0; row < rows_; ++row) {
      for (unsigned column = 0; column < kScreenColumns; ++column) {
        Shown(row, column) = Cell(pc, row, column);
      }
    }
  }

  void Bell() override {}
  void Sync(const PcState&) override {}

  void Finish(const PcState& pc) override {
    for (unsigned row = 0; row < rows_; ++row) {
      for (unsigned column = 0; column < kScreenColumns; ++column) {
        if (platform::LowByte(Cell(pc, row, column)) != platform::LowByte(Shown(row, column))) {
          EmitRowText(pc, row);
          break;
        }
      }
    }
    Flush();
  }

 private:
  void Flush() {
    if (!out_.empty()) sink_(out_);
    out_.clear();
  }

  void EmitRowText(const PcState& pc, unsigned row) {
    std::string text;
    for (unsigned column = 0; column < kScreenColumns; ++column) {
      const std::uint16_t cell = Cell(pc, row, column);
      text += static_cast<char>(platform::LowByte(cell));
      Shown(row, column) = cell;
    }
    text.erase(text.find_last_not_of(' ') + 1);
    out_ += form_.encode(text);
    out_ += form_.line_end;
  }

  ByteSink sink_;
  PlainForm form_;
  std::string out_;  // gathered into one write
};

}  // namespace

std::string Utf8Row(std::string_view row) {
  std::string text;
  for (const char c : row) AppendUtf8(text, CodePage437Glyphs()[static_cast<std::uint8_t>(c)]);
  return text;
}

std::unique_ptr<Presenter> MakePlainPresenter(ByteSink sink, const PcState& pc, PlainForm form) {
  return std::make_unique<PlainPresenter>(std::move(sink), pc, form);
}

}  // namespace tamrik::display
