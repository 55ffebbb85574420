// The emulated PC as the screen code relies on it: each adapter's answers to
// the video BIOS requests that tell adapters apart, the video mode and
// cursor-shape functions, the mouse driver, the retrace cycle of port 3DAh,
// and addresses that stay inside the memory.
#include "platform/emulated/emulated_pc.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/machine.h"
#include "screen/direct_write.h"
#include "support/emulated_run.h"

namespace tamrik::emulated {
namespace {

using host::PcConfig;
using host::RunOnEmulatedPc;
using host::RunResult;

using platform::Registers;

struct Record {
  std::uint16_t ax, bx, cx;
};

// Each adapter's answer to each of the three requests that tell the adapter
// classes apart, one call a row (the order the program asks them in is
// screen/video_adapter_test's business). A request the adapter does not
// know leaves every register as it was; the others are never touched.
TEST(EmulatedPc, VideoBiosAnswersTheAdapterRequestsAsEachAdapterDoes) {
  const Record kVgaState = {0x1C00, 0x0000, 0x0007};
  const Record kAddressing = {0x1200, 0x0032, 0x0007};
  const Record kEgaInfo = {0x1200, 0x0010, 0xFFFF};
  struct Case {
    const char* name;
    Adapter adapter;
    std::uint8_t mode;
    Record in, out;
  } const cases[] = {
      {"monochrome, state size", Adapter::kMonochrome, 7, kVgaState, kVgaState},
      {"monochrome, addressing", Adapter::kMonochrome, 7, kAddressing, kAddressing},
      {"monochrome, EGA information", Adapter::kMonochrome, 7, kEgaInfo, kEgaInfo},
      {"CGA, state size", Adapter::kCga, 3, kVgaState, kVgaState},
      {"CGA, addressing", Adapter::kCga, 3, kAddressing, kAddressing},
      {"CGA, EGA information", Adapter::kCga, 3, kEgaInfo, kEgaInfo},
      {"EGA, state size", Adapter::kEga, 3, kVgaState, kVgaState},
      {"EGA, addressing", Adapter::kEga, 3, kAddressing, kAddressing},
      {"EGA, EGA information", Adapter::kEga, 3, kEgaInfo, {0x1200, 0x0003, 0x0009}},
      {"EGA on a monochrome display", Adapter::kEga, 7, kEgaInfo, {0x1200, 0x0103, 0x000B}},
      {"VGA, state size", Adapter::kVga, 3, kVgaState, {0x1C1C, 0x0020, 0x0007}},
      {"VGA, addressing", Adapter::kVga, 3, kAddressing, {0x1212, 0x0032, 0x0007}},
      {"VGA, EGA information", Adapter::kVga, 3, kEgaInfo, {0x1200, 0x0003, 0x0009}},
  };
  for (const Case& c : cases) {
    PcConfig config;
    config.adapter = c.adapter;
    config.video_mode = c.mode;
    const Record in = c.in;
    const Record expected = c.out;
    const char* name = c.name;
    const RunResult run = RunOnEmulatedPc(config, [in, expected, name] {
      const Registers out =
          platform::CallInterrupt(platform::kVideoBios, {in.ax, in.bx, in.cx, 0xD00D});
      EXPECT_EQ(out.ax, expected.ax) << name;
      EXPECT_EQ(out.bx, expected.bx) << name;
      EXPECT_EQ(out.cx, expected.cx) << name;
      EXPECT_EQ(out.dx, 0xD00D) << name;
    });
    // The log shows what the caller was given.
    const std::vector<Event> calls = run.Events(EventKind::kInterrupt);
    ASSERT_EQ(calls.size(), 1u) << c.name;
    EXPECT_EQ(calls[0].after.ax, c.out.ax) << c.name;
    EXPECT_EQ(calls[0].after.bx, c.out.bx) << c.name;
    EXPECT_EQ(calls[0].after.cx, c.out.cx) << c.name;
  }
}

TEST(EmulatedPc, GetVideoModeAnswersTheModeAfterStartUp) {
  struct Case {
    const char* name;
    Adapter adapter;
    std::uint8_t mode;
    std::uint16_t ax;
  } const cases[] = {
      {"colour text", Adapter::kVga, 3, 0x5003},
      {"monochrome", Adapter::kMonochrome, 7, 0x5007},
      {"black and white", Adapter::kCga, 2, 0x5002},
      {"set without clearing keeps bit 7", Adapter::kMonochrome, 0x87, 0x5087},
      {"graphics mode 13h becomes 3", Adapter::kVga, 0x13, 0x5003},
  };
  for (const Case& c : cases) {
    PcConfig config;
    config.adapter = c.adapter;
    config.video_mode = c.mode;
    const RunResult run = RunOnEmulatedPc(config, [] {
      const Registers r = platform::CallInterrupt(0x10, {.ax = 0x0F00, .bx = 0xAA55});
      EXPECT_EQ(r.bx, 0x0055) << "BH is the active page, BL is kept";
    });
    const std::vector<Event> calls = run.Events(EventKind::kInterrupt);
    ASSERT_EQ(calls.size(), 1u) << c.name;
    EXPECT_EQ(calls[0].after.ax, c.ax) << c.name;
  }
}

TEST(EmulatedPc, CursorShapeIsKeptInTheBiosDataArea) {
  const RunResult run = RunOnEmulatedPc({}, [] {
    const Registers r = platform::CallInterrupt(0x10, {.ax = 0x0100, .cx = 0x0C0D});
    EXPECT_EQ(r.ax, 0x0100);
    EXPECT_EQ(r.cx, 0x0C0D);
  });
  EXPECT_EQ(run.PeekByte(kBiosDataSegment, kBdaCursorStart), 0x0C);
  EXPECT_EQ(run.PeekByte(kBiosDataSegment, kBdaCursorEnd), 0x0D);
}

TEST(EmulatedPc, MouseDriverAnswersTheResetOnlyWhenInstalled) {
  struct Case {
    const char* name;
    Mouse mouse;
    bool vector_set;
    std::uint16_t ax, bx;
  } const cases[] = {
      {"no driver", Mouse::kNone, false, 0x0000, 0x7777},
      {"driver", Mouse::kDriver, true, 0xFFFF, 0x0002},
      {"driver that ignores the call", Mouse::kIgnoresReset, true, 0x0000, 0x7777},
  };
  for (const Case& c : cases) {
    PcConfig config;
    config.mouse = c.mouse;
    const RunResult run =
        RunOnEmulatedPc(config, [] { platform::CallInterrupt(0x33, {.bx = 0x7777}); });
    EXPECT_EQ(run.PeekWord(0, 0xCC) != 0, c.vector_set) << c.name;
    EXPECT_EQ(run.PeekWord(0, 0xCE) != 0, c.vector_set) << c.name;
    const std::vector<Event> calls = run.Events(EventKind::kInterrupt);
    ASSERT_EQ(calls.size(), 1u) << c.name;
    EXPECT_EQ(calls[0].interrupt, 0x33) << c.name;
    EXPECT_EQ(calls[0].after.ax, c.ax) << c.name;
    EXPECT_EQ(calls[0].after.bx, c.bx) << c.name;
  }
}

TEST(EmulatedPc, BiosDataAreaHoldsTheConfiguredRowsAndCursor) {
  PcConfig config;
  config.rows_byte = 42;
  config.cursor_column = 7;
  config.cursor_row = 9;
  const RunResult run = RunOnEmulatedPc(config, [] {});
  EXPECT_EQ(run.PeekByte(0x40, 0x84), 42);
  EXPECT_EQ(run.PeekByte(0x40, 0x50), 6);
  EXPECT_EQ(run.PeekByte(0x40, 0x51), 8);
  EXPECT_EQ(run.PeekWord(0x40, 0x4A), 80);
}

TEST(EmulatedPc, StatusPortCyclesThroughDisplayAndBothRetraces) {
  const RunResult run = RunOnEmulatedPc({}, [] {
    // The screen code's retrace wait, started at each point of the cycle,
    // ends, and soon.
    for (std::uint8_t start = 0; start < sizeof kRetraceCycle; ++start) {
      Pc().retrace_phase = start;
      const std::size_t before = Pc().event_count;
      WaitForRetrace();
      EXPECT_LE(Pc().event_count - before, 2 * sizeof kRetraceCycle) << "from " << +start;
    }
    EXPECT_EQ(platform::ReadPort(0x3BA), 0xFF) << "a port nobody answers";
  });
  bool display = false, horizontal = false, vertical = false;
  for (const Event& read : run.Events(EventKind::kPortRead)) {
    if (read.port != 0x3DA) continue;
    display |= (read.value & 0x09) == 0x00;
    horizontal |= (read.value & 0x09) == 0x01;
    vertical |= (read.value & 0x09) == 0x09;
    EXPECT_NE(read.value & 0x09, 0x08) << "vertical retrace always shows bit 0 too";
  }
  EXPECT_TRUE(display && horizontal && vertical);
}

TEST(EmulatedPc, InterruptFlagIsLoggedInOrderWithPortReads) {
  const RunResult run = RunOnEmulatedPc({}, [] {
    platform::DisableInterrupts();
    platform::ReadPort(0x3DA);
    platform::PokeWord(0xB800, 0, 0x4F41);
    platform::EnableInterrupts();
  });
  const std::vector<Event> events = run.Events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].kind, EventKind::kInterruptsOff);
  EXPECT_EQ(events[1].kind, EventKind::kPortRead);
  EXPECT_EQ(events[2].kind, EventKind::kPokeWord);
  EXPECT_EQ(events[2].value, 0x4F41);
  EXPECT_EQ(events[3].kind, EventKind::kInterruptsOn);
  EXPECT_TRUE(run.Pc().interrupts_enabled);
}

// Every segment:offset lands inside the memory; the sanitizer build would
// catch a write outside it. A word at offset FFFFh wraps within its segment.
TEST(EmulatedPc, AddressesStayInsideTheMemory) {
  const RunResult run = RunOnEmulatedPc({}, [] {
    platform::PokeWord(0xFFFF, 0xFFFF, 0xABCD);
    EXPECT_EQ(platform::PeekByte(0xFFFF, 0xFFFF), 0xCD);
    EXPECT_EQ(platform::PeekByte(0xFFFF, 0x0000), 0xAB);
    EXPECT_EQ(platform::PeekWord(0xFFFF, 0xFFFF), 0xABCD);
    // Segment and offset name a linear address: B000:8000 is B800:0000.
    platform::PokeWord(0xB000, 0x8000, 0x1E58);
    // Past the last visible row of a 25-row screen: kept, never shown.
    platform::PokeWord(0xB800, 25 * 160, 0x4F21);
    platform::PokeWord(0xB800, 0xFFFE, 0x4F22);
  });
  EXPECT_EQ(run.Cell(1, 1), 0x1E58);
  EXPECT_EQ(run.PeekWord(0xB800, 25 * 160), 0x4F21);
  EXPECT_EQ(run.PeekWord(0xB800, 0xFFFE), 0x4F22);
  EXPECT_EQ(run.RowText(25), "");
}

}  // namespace
}  // namespace tamrik::emulated
