// Start-up: the program's directory, the colour decision by start-up mode,
// the single effective call, and what the exit procedure leaves behind.
#include "console/start_up.h"
#include "console/program_dir.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console_output.h"
#include "platform/console.h"
#include "platform/program_end.h"
#include "screen/direct_write.h"
#include "screen/video_adapter.h"
#include "support/emulated_run.h"
#include "support/text_helpers.h"

namespace tamrik {
namespace {

using host::PcConfig;
using host::RunOnEmulatedPc;

// These run on the host's platform, whose file names keep their case and
// whose program file may be called by a single letter; the DOS program's
// upper case shows in the DOSBox suite.
TEST(InitEnvironment, ProgramDirFromTheProgramPath) {
  const std::string forty = "C:\\" + std::string(36, 'D') + "\\";  // 40 characters
  struct Case {
    std::string path;
    std::string dir;
  } const cases[] = {
      {"c:\\tools\\tamrik.exe", "c:\\tools\\"},
      {"D:\\TAMRIK.EXE", "D:\\"},
      {"D:TAMRIK.EXE", "D:"},
      {"\\opt\\bin\\t", "\\opt\\bin\\"},
      {"\\opt\\bin\\tamr", "\\opt\\bin\\"},
      {"\\t", "\\"},
      {"TAMRIK.EXE", ""},  // no separator
      {"t", ""},
      {"", ""},  // DOS before 3.0 gives no path
      {forty + "TAMRIK.EXE", forty},
      // A directory that does not fit is not cut into another one's name.
      {"C:\\" + std::string(37, 'D') + "\\TAMRIK.EXE", ""},
      {"C:\\" + std::string(30, 'D') + "\\" + std::string(30, 'E') + "\\TAMRIK.EXE", ""},
  };
  for (const auto& c : cases) {
    PcConfig config;
    config.program_path = c.path;
    RunOnEmulatedPc(config, [&c] {
      InitEnvironment();
      EXPECT_EQ(Str(ProgramDir), c.dir) << c.path;
    });
  }
}

TEST(InitEnvironment, NullDirLeavesProgramDirEmpty) {
  PcConfig config;
  config.environment = {"PATH=C:\\DOS", "NULLDIR=anything"};
  RunOnEmulatedPc(config, [] {
    InitEnvironment();
    EXPECT_EQ(Str(ProgramDir), "");
  });
  config.environment = {"NULLDIR="};  // set but empty counts as not set
  RunOnEmulatedPc(config, [] {
    InitEnvironment();
    EXPECT_EQ(Str(ProgramDir), "C:\\TOOLS\\");
  });
}

TEST(InitEnvironment, ColourDecisionByStartUpMode) {
  struct Case {
    std::uint16_t startup_mode;
    host::Adapter adapter;
    std::uint8_t video_mode, rows_byte;
    bool colour;
  } const cases[] = {
      {0, host::Adapter::kVga, 0, 24, false},        {1, host::Adapter::kVga, 1, 24, true},
      {2, host::Adapter::kVga, 2, 24, false},        {3, host::Adapter::kVga, 3, 24, true},
      {7, host::Adapter::kMonochrome, 7, 24, false}, {256, host::Adapter::kVga, 0, 42, true},
      {258, host::Adapter::kVga, 2, 42, false},      {259, host::Adapter::kVga, 3, 49, true},
      {263, host::Adapter::kEga, 7, 42, false},
  };
  for (const auto& c : cases) {
    PcConfig config;
    config.adapter = c.adapter;
    config.video_mode = c.video_mode;
    config.rows_byte = c.rows_byte;
    RunOnEmulatedPc(config, [&c] {
      ASSERT_EQ(platform::StartupMode(), c.startup_mode);
      InitEnvironment();
      EXPECT_EQ(ColourMode, c.colour) << "mode " << c.startup_mode;
      EXPECT_EQ(ColourTable[1], c.colour ? 1 : 7) << "mode " << c.startup_mode;
      EXPECT_EQ(ColourTable[14], c.colour ? 14 : 15) << "mode " << c.startup_mode;
    });
  }
}

TEST(InitEnvironment, OnlyTheFirstCallCounts) {
  PcConfig config;
  config.screen_attr = 0x1E;
  RunOnEmulatedPc(config, [] {
    InitEnvironment();
    EXPECT_EQ(StartAttr, 0x1E);
    EXPECT_EQ(platform::ExitProc, &ExitHandler);
    platform::ExitProc = nullptr;
    platform::SetTextAttr(0x4F);
    InitEnvironment();
    EXPECT_EQ(platform::ExitProc, nullptr);
    EXPECT_EQ(StartAttr, 0x1E);
  });
}

// Installed before the program's own exit procedure; ExitHandler hands over to it.
void EarlierExitProcedure() {
  PutText(1, 1, 7, 0, "P");
}

TEST(ExitHandler, RestoresCursorAndAttributeAndHandsOver) {
  PcConfig config;
  config.screen_attr = 0x1E;
  config.cursor_column = 1;
  config.cursor_row = 5;
  const auto run = RunOnEmulatedPc(config, [] {
    InitVideo();
    platform::ExitProc = EarlierExitProcedure;
    InitEnvironment();
    platform::SetTextAttr(0x4F);
    platform::WriteConsole("keep this and drop the rest");
    platform::MoveCursor(10, 5);
    platform::Halt(3);
  });
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_EQ(run.RowText(5), "keep this");
  EXPECT_EQ(run.Attr(9, 5), 0x4F);
  for (unsigned column = 10; column <= 80; ++column) EXPECT_EQ(run.Cell(column, 5), 0x1E20);
  EXPECT_EQ(run.TextAttr(), 0x1E);
  EXPECT_EQ(run.Char(1, 1), 'P');  // the earlier procedure ran afterwards
  const auto calls = run.Events(host::EventKind::kInterrupt);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().before.ax, 0x0100);  // the cursor's normal shape
  EXPECT_EQ(calls.back().before.cx, 0x0607);
}

}  // namespace
}  // namespace tamrik
