// Direct writes into screen memory: attribute bytes, cell placement, the
// retrace wait around every store, and that the console is left alone.
#include "screen/direct_write.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "screen/video_adapter.h"
#include "support/emulated_run.h"
#include "support/text_helpers.h"

namespace tamrik {
namespace {

using host::Adapter;
using host::EventKind;

TEST(MakeAttr, NothingIsMasked) {
  struct Case {
    std::uint8_t foreground, background, attribute;
  } const cases[] = {
      {15, 4, 0x4F}, {10, 4, 0x4A}, {0, 7, 0x70}, {14, 9, 0x9E}, {16, 1, 0x10}, {7, 16, 0x07},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakeAttr(c.foreground, c.background), c.attribute)
        << +c.foreground << " on " << +c.background;
  }
}

TEST(PutText, StoresCellsAtTheRowAndColumn) {
  struct Case {
    std::uint8_t row;
    std::uint16_t offset;
  } const cases[] = {{25, 3840}, {43, 6720}, {50, 7840}};
  for (const auto& c : cases) {
    host::PcConfig config;
    config.rows_byte = 49;
    const auto run = host::RunOnEmulatedPc(config, [&c] {
      InitVideo();
      PutText(1, c.row, 15, 4, "AB");
    });
    EXPECT_EQ(run.PeekByte(0xB800, c.offset), 0x41) << "row " << +c.row;
    EXPECT_EQ(run.PeekByte(0xB800, static_cast<std::uint16_t>(c.offset + 1)), 0x4F);
    EXPECT_EQ(run.PeekByte(0xB800, static_cast<std::uint16_t>(c.offset + 2)), 0x42);
    EXPECT_EQ(run.PeekByte(0xB800, static_cast<std::uint16_t>(c.offset + 3)), 0x4F);
  }
}

TEST(PutText, WrapsIntoTheNextRowAndLeavesTheConsoleAlone) {
  host::PcConfig config;
  config.cursor_column = 7;
  config.cursor_row = 9;
  const auto run = host::RunOnEmulatedPc(config, [] {
    InitVideo();
    platform::SetTextAttr(0x1E);
    PutText(1, 1, 14, 1, View(std::string(80, 'x') + "Z"));
    EXPECT_EQ(platform::CursorColumn(), 7);
    EXPECT_EQ(platform::CursorRow(), 9);
    EXPECT_EQ(platform::TextAttr(), 0x1E);
  });
  EXPECT_EQ(run.Cell(80, 1), 0x1E78);
  EXPECT_EQ(run.Cell(1, 2), 0x1E5A);
  EXPECT_EQ(run.Char(2, 2), ' ');
}

TEST(PutText, OnTheMonochromeAdapterWritesToB000) {
  host::PcConfig config;
  config.adapter = Adapter::kMonochrome;
  config.video_mode = 7;
  const auto run = host::RunOnEmulatedPc(config, [] {
    InitVideo();
    PutText(3, 2, 15, 0, "M");
  });
  EXPECT_EQ(run.PeekWord(0xB000, 160 + 4), 0x0F4D);
  EXPECT_EQ(run.PeekWord(0xB800, 160 + 4), 0x0000);
}

TEST(PutText, EmptyTextTouchesNoMemoryAndNoPort) {
  host::PcConfig config;
  config.adapter = Adapter::kCga;
  const auto run = host::RunOnEmulatedPc(config, [] {
    InitVideo();
    PutText(1, 1, 15, 4, "");
  });
  EXPECT_TRUE(run.Events(EventKind::kPokeWord).empty());
  EXPECT_TRUE(run.Events(EventKind::kPortRead).empty());
  EXPECT_TRUE(run.Events(EventKind::kInterruptsOff).empty());
}

// With the retrace wait each character is stored with interrupts off, only
// once port 3DAh shows a vertical retrace or a horizontal one that has just
// begun, and interrupts are on again after each store.
TEST(PutText, WaitsForARetraceBeforeEveryStore) {
  host::PcConfig config;
  config.adapter = Adapter::kCga;
  const auto run = host::RunOnEmulatedPc(config, [] {
    InitVideo();
    ASSERT_TRUE(SnowWait);
    PutText(1, 1, 7, 0, "ABCDEFGH");
  });
  EXPECT_EQ(run.Char(1, 1), 'A');
  EXPECT_EQ(run.Char(8, 1), 'H');

  bool interrupts_off = false;
  std::vector<std::uint16_t> statuses;  // port reads since the last store
  unsigned stores = 0;
  for (const auto& event : run.Events()) {
    switch (event.kind) {
      case EventKind::kInterruptsOff:
        EXPECT_FALSE(interrupts_off);
        interrupts_off = true;
        statuses.clear();
        break;
      case EventKind::kPortRead:
        EXPECT_TRUE(interrupts_off);
        EXPECT_EQ(event.port, 0x3DA);
        statuses.push_back(event.value);
        break;
      case EventKind::kPokeWord: {
        ++stores;
        EXPECT_TRUE(interrupts_off) << "store " << stores;
        ASSERT_FALSE(statuses.empty()) << "store " << stores;
        const std::uint16_t last = statuses.back();
        const bool vertical = last & 0x08;
        // A horizontal retrace counts only when a read outside any retrace came before it.
        bool saw_display = false;
        for (std::size_t i = 0; i + 1 < statuses.size(); ++i) {
          if ((statuses[i] & 0x09) == 0) saw_display = true;
        }
        EXPECT_TRUE(vertical || ((last & 0x01) && saw_display)) << "store " << stores;
        break;
      }
      case EventKind::kInterruptsOn:
        EXPECT_TRUE(interrupts_off);
        interrupts_off = false;
        break;
      default:
        break;
    }
  }
  EXPECT_EQ(stores, 8u);
  EXPECT_FALSE(interrupts_off);
}

}  // namespace
}  // namespace tamrik
