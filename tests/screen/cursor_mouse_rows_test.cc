// The BIOS-facing services: the screen's rows, the cursor shape and the
// mouse driver check.
#include <gtest/gtest.h>

#include "platform/machine.h"
#include "screen/cursor.h"
#include "screen/mouse.h"
#include "screen/screen_rows.h"
#include "screen/video_adapter.h"
#include "support/emulated_run.h"

namespace tamrik {
namespace {

using host::Adapter;
using host::EventKind;

TEST(ScreenRows, OnlyFortyThreeAndFiftyAreReported) {
  struct Case {
    std::uint8_t rows_byte, rows;
  } const cases[] = {{24, 25}, {42, 43}, {49, 50},  {0, 25},
                     {27, 25}, {29, 25}, {254, 25}, {255, 25}};
  for (const auto& c : cases) {
    host::PcConfig config;
    config.rows_byte = c.rows_byte;
    host::RunOnEmulatedPc(config, [&c] { EXPECT_EQ(ScreenRows(), c.rows) << +c.rows_byte; });
  }
}

TEST(ShowCursor, SetsTheAdaptersNormalShapeOrHidesIt) {
  struct Case {
    const char* name;
    Adapter adapter;
    std::uint8_t mode;
    bool on;
    std::uint16_t cx;  // start line, end line
  } const cases[] = {
      {"monochrome", Adapter::kMonochrome, 7, true, 0x0C0D},
      {"colour", Adapter::kVga, 3, true, 0x0607},
      {"hidden", Adapter::kVga, 3, false, 0x2000},
  };
  for (const auto& c : cases) {
    host::PcConfig config;
    config.adapter = c.adapter;
    config.video_mode = c.mode;
    const auto run = host::RunOnEmulatedPc(config, [&c] {
      InitVideo();
      EXPECT_TRUE(ShowCursor(c.on)) << c.name;  // on at load
      EXPECT_EQ(CursorOn, c.on) << c.name;
      EXPECT_EQ(ShowCursor(true), c.on) << c.name;
    });
    const auto calls = run.Events(EventKind::kInterrupt);
    ASSERT_GE(calls.size(), 2u) << c.name;
    const auto& set_shape = calls[calls.size() - 2];
    EXPECT_EQ(set_shape.before.ax, 0x0100) << c.name;
    EXPECT_EQ(set_shape.before.cx, c.cx) << c.name;
  }
}

TEST(DetectMouse, CallsTheDriverOnlyWhenItsVectorIsSet) {
  struct Case {
    const char* name;
    host::Mouse mouse;
    bool present;
    unsigned calls;
  } const cases[] = {
      {"no driver", host::Mouse::kNone, false, 0},
      {"a driver that resets", host::Mouse::kDriver, true, 1},
      {"a handler that ignores the call", host::Mouse::kIgnoresReset, false, 1},
  };
  for (const auto& c : cases) {
    host::PcConfig config;
    config.mouse = c.mouse;
    const auto run = host::RunOnEmulatedPc(config, [&c] {
      InitMouse();
      EXPECT_EQ(MousePresent, c.present) << c.name;
    });
    const auto calls = run.Events(EventKind::kInterrupt);
    ASSERT_EQ(calls.size(), c.calls) << c.name;
    if (c.calls == 1) {
      EXPECT_EQ(calls[0].interrupt, 0x33) << c.name;
      EXPECT_EQ(calls[0].before.ax, 0x0000) << c.name;
    }
  }
}

// Only the offset word of the vector decides: a segment alone is no driver.
TEST(DetectMouse, OffsetWordZeroWithAnySegmentIsNoDriver) {
  host::PcConfig config;
  config.mouse = host::Mouse::kDriver;
  const auto run = host::RunOnEmulatedPc(config, [] {
    platform::PokeWord(0, 0xCC, 0x0000);
    platform::PokeWord(0, 0xCE, 0xC800);
    EXPECT_FALSE(DetectMouse());
  });
  EXPECT_TRUE(run.Events(EventKind::kInterrupt).empty());
}

}  // namespace
}  // namespace tamrik
