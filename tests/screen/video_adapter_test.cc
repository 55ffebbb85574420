// Adapter detection on each adapter class of the emulated PC: the screen
// segment, the retrace wait, and the probes as the BIOS saw them.
#include "screen/video_adapter.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/emulated_run.h"

namespace tamrik {
namespace {

using host::Adapter;
using host::EventKind;

TEST(InitVideo, SegmentAndRetraceWaitByAdapter) {
  struct Case {
    const char* name;
    Adapter adapter;
    std::uint8_t mode;
    std::uint16_t segment;
    bool snow_wait;
    unsigned probes;  // video BIOS calls after the mode query
  } const cases[] = {
      {"monochrome mode 7", Adapter::kMonochrome, 7, 0xB000, false, 0},
      {"EGA in mode 7 is still monochrome", Adapter::kEga, 7, 0xB000, false, 0},
      {"VGA mode 3 answers the first probe", Adapter::kVga, 3, 0xB800, false, 1},
      {"EGA mode 3 answers only the third", Adapter::kEga, 3, 0xB800, false, 3},
      {"CGA mode 3 answers none", Adapter::kCga, 3, 0xB800, true, 3},
      {"mode 87h is not mode 7", Adapter::kVga, 0x87, 0xB800, false, 1},
  };
  for (const auto& c : cases) {
    host::PcConfig config;
    config.adapter = c.adapter;
    config.video_mode = c.mode;
    const auto run = host::RunOnEmulatedPc(config, [&c] {
      InitVideo();
      EXPECT_EQ(VideoSeg, c.segment) << c.name;
      EXPECT_EQ(SnowWait, c.snow_wait) << c.name;
    });
    EXPECT_EQ(run.exit_code, 0) << c.name;
    const auto calls = run.Events(EventKind::kInterrupt);
    ASSERT_EQ(calls.size(), 1 + c.probes) << c.name;
    EXPECT_EQ(calls[0].before.ax, 0x0F00) << c.name;
  }
}

// The probes share one record: the second and third leave CX and AL as the
// calls before them returned, which is what the EGA request depends on.
TEST(HasEgaOrVga, ProbesAskInOrderOnOneRecord) {
  host::PcConfig config;
  config.adapter = Adapter::kCga;
  const auto run = host::RunOnEmulatedPc(config, [] { EXPECT_FALSE(HasEgaOrVga()); });
  const auto calls = run.Events(EventKind::kInterrupt);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].before.ax, 0x1C00);
  EXPECT_EQ(calls[0].before.cx, 0x0007);
  EXPECT_EQ(calls[1].before.ax, 0x1200);
  EXPECT_EQ(calls[1].before.bx & 0xFF, 0x32);
  EXPECT_EQ(calls[1].before.cx, 0x0007);  // kept from the first probe
  EXPECT_EQ(calls[2].before.ax, 0x1200);  // AH set, AL as the second probe left it
  EXPECT_EQ(calls[2].before.bx & 0xFF, 0x10);
  EXPECT_EQ(calls[2].before.cx, 0xFFFF);
  for (const auto& call : calls) EXPECT_EQ(call.interrupt, 0x10);
}

}  // namespace
}  // namespace tamrik
