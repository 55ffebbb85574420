// The fatal exit and the debug log: the message on the screen, the exact
// bytes of the CRASH record, and a record that cannot be written.
#include "console/fatal_exit.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>

#include "console/console_output.h"
#include "console/debug_log.h"
#include "console/start_up.h"
#include "screen/video_adapter.h"
#include "support/emulated_run.h"
#include "support/temp_folder.h"
#include "support/text_helpers.h"
#include "support/written_files.h"

namespace tamrik {
namespace {

using host::EventKind;
using host::PcConfig;
using host::RunOnEmulatedPc;

// From here on no file of the emulated run may grow: the record's write or
// its flush fails as on a full disk (the signal that would end the process
// is ignored, as the host program does).
void FillTheDisk() {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = 0;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

// Each test's runs work in a folder of its own, where DEBUG.TXT lands.
// DEBUG.TXT appears when the exit procedure closes it, so a run that looks
// at it starts as the program does, with InitEnvironment; NullDir keeps the
// log in the current directory.
class FatalExitTest : public ::testing::Test {
 protected:
  PcConfig InFolder() const {
    PcConfig config;
    config.current_folder = folder_.Path();
    config.environment = {"NULLDIR=1"};
    return config;
  }

  // Only the files a test made itself: no temporary file stays behind.
  std::size_t FileCount() const {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(folder_.Path()), {}));
  }

  const TempFolder folder_;
};

TEST_F(FatalExitTest, ScreenShowsHeadlineBarAndDetail) {
  const auto run = RunOnEmulatedPc(InFolder(), [] {
    InitEnvironment();
    ColourMode = true;
    FatalExit(255, "Invalid /S value", "Must be one of the following:  NLR");
  });
  EXPECT_EQ(run.exit_code, 255);
  EXPECT_EQ(run.RowText(1), "");
  EXPECT_EQ(run.RowText(2), " Invalid /S value");
  EXPECT_EQ(run.Attr(1, 2), 0x4E);
  EXPECT_EQ(run.Attr(18, 2), 0x4E);  // the trailing space is on the bar
  EXPECT_EQ(run.Attr(19, 2), 0x07);
  EXPECT_EQ(run.RowText(3), "");
  EXPECT_EQ(run.RowText(4), "Must be one of the following:  NLR");
  EXPECT_EQ(run.Attr(1, 4), 0x0C);
  EXPECT_EQ(run.RowText(5), "");
  EXPECT_EQ(run.RowText(6), "");
  EXPECT_EQ(run.CursorColumn(), 1);
  EXPECT_EQ(run.CursorRow(), 7);
  const auto pauses = run.Events(EventKind::kPause);
  ASSERT_EQ(pauses.size(), 1u);
  EXPECT_EQ(pauses[0].value, 1000);
  EXPECT_EQ(ReadFile(folder_ / "DEBUG.TXT"),
            CrashRecord("Invalid /S value", "Must be one of the following:  NLR"));
}

TEST_F(FatalExitTest, WithoutColourTheBarIsWhiteOnGrey) {
  const auto run = RunOnEmulatedPc(InFolder(), [] {
    UseMonoColours();
    FatalExit(255, "Headline", "Detail");
  });
  EXPECT_EQ(run.Attr(2, 2), 0x7F);
  EXPECT_EQ(run.Attr(1, 4), 0x07);
}

TEST_F(FatalExitTest, EmptyDetailGivesNoDetailLine) {
  const auto run = RunOnEmulatedPc(InFolder(), [] {
    InitEnvironment();
    FatalExit(7, "Only a headline", "");
  });
  EXPECT_EQ(run.exit_code, 7);
  EXPECT_EQ(run.RowText(2), " Only a headline");
  EXPECT_EQ(run.RowText(3), "");
  EXPECT_EQ(run.RowText(4), "");
  EXPECT_EQ(run.CursorRow(), 5);
  EXPECT_EQ(ReadFile(folder_ / "DEBUG.TXT"), CrashRecord("Only a headline", "", 7));
}

TEST_F(FatalExitTest, LongTextsAreCutOnScreenButKeptInTheRecord) {
  const std::string headline(80, 'H');
  const std::string detail(100, 'd');
  const auto run = RunOnEmulatedPc(InFolder(), [&] {
    InitEnvironment();
    FatalExit(255, View(headline), View(detail));
  });
  EXPECT_EQ(run.RowText(2), " " + std::string(79, 'H'));
  // Both 80-character lines wrapped by themselves, so no extra line ends.
  EXPECT_EQ(run.RowText(3), "");
  EXPECT_EQ(run.RowText(4), std::string(80, 'd'));
  EXPECT_EQ(run.RowText(5), "");
  EXPECT_EQ(run.RowText(6), "");
  EXPECT_EQ(run.CursorRow(), 7);
  EXPECT_EQ(ReadFile(folder_ / "DEBUG.TXT"), CrashRecord(headline, detail));
}

// The record line is cut after its 255th character: a text of 245
// characters keeps its terminator, one of 246 loses it, longer ones lose more.
TEST_F(FatalExitTest, RecordLinesAreCutAt255Characters) {
  // "CRASH" filled to 8 characters, then the separator.
  const std::string start = "CRASH" + std::string(4, kShadeChar);
  struct Case {
    unsigned text_length;
    std::string line;
  } const cases[] = {
      {245, start + std::string(245, 't') + kShadeChar},
      {246, start + std::string(246, 't')},
      {255, start + std::string(246, 't')},
  };
  for (const auto& c : cases) {
    RunOnEmulatedPc(InFolder(), [&c] {
      WriteDebugRecord("CRASH", View(std::string(c.text_length, 't')));
      CloseDebugLog();
    });
    EXPECT_EQ(ReadFile(folder_ / "DEBUG.TXT"), c.line + "\r\n") << c.text_length;
  }
  RunOnEmulatedPc(InFolder(), [] {
    WriteDebugRecord("LONGLABEL", "x");
    CloseDebugLog();
  });
  EXPECT_EQ(ReadFile(folder_ / "DEBUG.TXT"),
            std::string("LONGLABE") + kShadeChar + "x" + kShadeChar + "\r\n");
}

TEST_F(FatalExitTest, AFailedRunReplacesTheOldLog) {
  WriteFile(folder_ / "DEBUG.TXT", std::string(500, 'o') + "\r\nold second line\r\n");
  RunOnEmulatedPc(InFolder(), [] {
    InitEnvironment();
    FatalExit(255, "New", "run");
  });
  EXPECT_EQ(ReadFile(folder_ / "DEBUG.TXT"), CrashRecord("New", "run"));
}

TEST_F(FatalExitTest, TheLogGoesIntoTheProgramsDirectory) {
  std::filesystem::create_directory(folder_.Path() / "tools");
  PcConfig config = InFolder();
  config.environment = {};
  config.program_path = (folder_.Path() / "tools" / "TAMRIK.EXE").string();
  for (char& c : config.program_path) c = c == '/' ? '\\' : c;
  RunOnEmulatedPc(config, [] {
    InitEnvironment();
    FatalExit(255, "Placed", "");
  });
  EXPECT_EQ(ReadFile(folder_ / "tools/DEBUG.TXT"), CrashRecord("Placed", ""));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "DEBUG.TXT"));
}

// DEBUG.TXT on a full disk. However long the record line, and so whether the
// disk fills in a write or only in the close, the user sees the same thing:
// the failure line on the last row between two beeps and a key wait, then
// run-time error 101 without the pause. The earlier DEBUG.TXT survives.
TEST_F(FatalExitTest, ARecordOnAFullDevice) {
  struct Case {
    const char* name;
    std::uint8_t rows_byte;  // the last row is this plus one
    std::string headline;
    std::string detail;
  } const cases[] = {
      {"longer than the buffer", 42, "Headline", std::string(150, 'd')},
      // 8 + 1 + "255/H/" + 110 + 1 = 126 characters, then CR LF.
      {"filling the buffer", 24, "H", std::string(110, 'd')},
      {"waiting in the buffer", 24, "Short", ""},
  };
  WriteFile(folder_ / "DEBUG.TXT", "an earlier record\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PcConfig config = InFolder();
    config.rows_byte = c.rows_byte;
    config.keys = "x";
    const auto run = RunOnEmulatedPc(config, [&c] {
      InitVideo();
      InitEnvironment();
      FillTheDisk();
      FatalExit(255, View(c.headline), View(c.detail));
    });
    EXPECT_EQ(ReadFile(folder_ / "DEBUG.TXT"), "an earlier record\r\n");
    EXPECT_EQ(FileCount(), 1u);
    EXPECT_EQ(run.exit_code, 101);
    EXPECT_EQ(run.standard_output.rfind("Runtime error 101 at ", 0), 0u) << run.standard_output;
    for (const auto& pause : run.Events(EventKind::kPause)) {
      EXPECT_EQ(pause.value, 10) << "only the beeps pause; the second's pause is skipped";
    }
    const unsigned last = c.rows_byte + 1u;
    EXPECT_EQ(run.Cell(1, last), 0x4FB0);  // the prompt, replaced by the shade
    const std::string start = std::string("BUG") + kShadeChar + "101" + kShadeChar + "CRASH" +
                              kShadeChar + "255/" + c.headline + "/" + c.detail.substr(0, 5);
    EXPECT_EQ(run.RowText(last).substr(1, start.size()), start);
    EXPECT_EQ(run.Attr(2, last), 0x4F);
    if (c.detail.size() > 80) {
      EXPECT_EQ(run.Char(80, last), 'd');
    }
    // Only what fits on the row is written, nothing past it.
    EXPECT_EQ(run.PeekWord(0xB800, static_cast<std::uint16_t>(last * 160)), 0x0000);

    const auto tones = run.Events(EventKind::kToneOn);
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_EQ(tones[0].value, 2500);
    EXPECT_EQ(tones[1].value, 3000);
    EXPECT_EQ(run.Events(EventKind::kToneOff).size(), 2u);
    EXPECT_EQ(run.Events(EventKind::kReadKey).size(), 1u);
    // The prompt stood in light green before the key was pressed.
    bool prompt_seen = false;
    for (const auto& poke : run.Events(EventKind::kPokeWord)) {
      if (poke.value == 0x4A3E && poke.offset == (last - 1) * 160) prompt_seen = true;
    }
    EXPECT_TRUE(prompt_seen);
  }
}

}  // namespace
}  // namespace tamrik
