// The fatal exit and the debug log: the message on the screen, the exact
// bytes of the CRASH record, and a record that cannot be written.
#include "console/fatal_exit.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "console/console_output.h"
#include "console/debug_log.h"
#include "console/start_up.h"
#include "screen/video_adapter.h"
#include "support/emulated_run.h"
#include "support/temp_folder.h"
#include "support/text_helpers.h"

namespace tamrik {
namespace {

using host::EventKind;
using host::PcConfig;
using host::RunOnEmulatedPc;

const std::string kShade = "\xB0";

// The record line as DEBUG.TXT holds it.
std::string Record(const std::string& label, const std::string& text) {
  std::string line = label;
  while (line.size() < 8) line += kShade;
  line += kShade + text + kShade;
  return line.substr(0, 255) + "\r\n";
}

// DEBUG.TXT appears when the exit procedure closes it, so each run starts as
// the program does, with InitEnvironment; NullDir puts the log in the test's
// folder, the current directory.
PcConfig InTheFolder() {
  PcConfig config;
  config.environment = {"NULLDIR=1"};
  return config;
}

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

class FatalExitTest : public ::testing::Test {
 protected:
  TempFolder folder_;
};

TEST_F(FatalExitTest, ScreenShowsHeadlineBarAndDetail) {
  const auto run = RunOnEmulatedPc(InTheFolder(), [] {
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
  EXPECT_EQ(folder_.Read("DEBUG.TXT"),
            Record("CRASH", "255/Invalid /S value/Must be one of the following:  NLR"));
}

TEST_F(FatalExitTest, WithoutColourTheBarIsWhiteOnGrey) {
  const auto run = RunOnEmulatedPc(PcConfig{}, [] {
    UseMonoColours();
    FatalExit(255, "Headline", "Detail");
  });
  EXPECT_EQ(run.Attr(2, 2), 0x7F);
  EXPECT_EQ(run.Attr(1, 4), 0x07);
}

TEST_F(FatalExitTest, EmptyDetailGivesNoDetailLine) {
  const auto run = RunOnEmulatedPc(InTheFolder(), [] {
    InitEnvironment();
    FatalExit(7, "Only a headline", "");
  });
  EXPECT_EQ(run.exit_code, 7);
  EXPECT_EQ(run.RowText(2), " Only a headline");
  EXPECT_EQ(run.RowText(3), "");
  EXPECT_EQ(run.RowText(4), "");
  EXPECT_EQ(run.CursorRow(), 5);
  EXPECT_EQ(folder_.Read("DEBUG.TXT"), Record("CRASH", "7/Only a headline/"));
}

TEST_F(FatalExitTest, LongTextsAreCutOnScreenButKeptInTheRecord) {
  const std::string headline(80, 'H');
  const std::string detail(100, 'd');
  const auto run = RunOnEmulatedPc(InTheFolder(), [&] {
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
  EXPECT_EQ(folder_.Read("DEBUG.TXT"), Record("CRASH", "255/" + headline + "/" + detail));
}

// The record line is cut after its 255th character: a text of 245
// characters keeps its terminator, one of 246 loses it, longer ones lose more.
TEST_F(FatalExitTest, RecordLinesAreCutAt255Characters) {
  struct Case {
    unsigned text_length;
    std::string line;
  } const cases[] = {
      {245, "CRASH" + kShade + kShade + kShade + kShade + std::string(245, 't') + kShade},
      {246, "CRASH" + kShade + kShade + kShade + kShade + std::string(246, 't')},
      {255, "CRASH" + kShade + kShade + kShade + kShade + std::string(246, 't')},
  };
  for (const auto& c : cases) {
    RunOnEmulatedPc(PcConfig{}, [&c] {
      WriteDebugRecord("CRASH", View(std::string(c.text_length, 't')));
      CloseDebugLog();
    });
    EXPECT_EQ(folder_.Read("DEBUG.TXT"), c.line + "\r\n") << c.text_length;
  }
  RunOnEmulatedPc(PcConfig{}, [] {
    WriteDebugRecord("LONGLABEL", "x");
    CloseDebugLog();
  });
  EXPECT_EQ(folder_.Read("DEBUG.TXT"), "LONGLABE" + kShade + "x" + kShade + "\r\n");
}

TEST_F(FatalExitTest, AFailedRunReplacesTheOldLog) {
  folder_.Write("DEBUG.TXT", std::string(500, 'o') + "\r\nold second line\r\n");
  RunOnEmulatedPc(InTheFolder(), [] {
    InitEnvironment();
    FatalExit(255, "New", "run");
  });
  EXPECT_EQ(folder_.Read("DEBUG.TXT"), Record("CRASH", "255/New/run"));
}

TEST_F(FatalExitTest, TheLogGoesIntoTheProgramsDirectory) {
  std::filesystem::create_directory(folder_.Path() / "tools");
  PcConfig config;
  config.program_path = (folder_.Path() / "tools" / "TAMRIK.EXE").string();
  for (char& c : config.program_path) c = c == '/' ? '\\' : c;
  RunOnEmulatedPc(config, [] {
    InitEnvironment();
    FatalExit(255, "Placed", "");
  });
  EXPECT_EQ(folder_.Read("tools/DEBUG.TXT"), Record("CRASH", "255/Placed/"));
  EXPECT_FALSE(folder_.Exists("DEBUG.TXT"));
}

// A record longer than the file buffer fails in the write itself: the
// failure line goes on the last row, with two beeps around a key wait, and
// DEBUG.TXT keeps what it had.
TEST_F(FatalExitTest, AnUnwritableRecordShowsTheFailureLine) {
  folder_.Write("DEBUG.TXT", "an earlier record\r\n");
  const std::string detail(150, 'd');
  PcConfig config = InTheFolder();
  config.rows_byte = 42;
  config.keys = "x";
  const auto run = RunOnEmulatedPc(config, [&] {
    InitVideo();
    InitEnvironment();
    FillTheDisk();
    FatalExit(255, "Headline", View(detail));
  });
  EXPECT_EQ(run.exit_code, 255);
  EXPECT_EQ(folder_.Read("DEBUG.TXT"), "an earlier record\r\n");
  EXPECT_TRUE(std::filesystem::is_regular_file(folder_.Path() / "DEBUG.TXT"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1)
      << "no temporary file stays behind";
  EXPECT_EQ(run.Cell(1, 43), 0x4FB0);  // the prompt, replaced by the shade
  const std::string line = run.RowText(43);
  const std::string start = "BUG" + kShade + "101" + kShade + "CRASH" + kShade + "255/Headline/";
  EXPECT_EQ(line.substr(1, start.size() + 5), start + "ddddd");
  EXPECT_EQ(run.Attr(2, 43), 0x4F);
  EXPECT_EQ(run.Char(80, 43), 'd');
  // Only what fits on the row is written, nothing past it.
  EXPECT_EQ(run.PeekWord(0xB800, 43 * 160), 0x0000);

  const auto tones = run.Events(EventKind::kToneOn);
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[0].value, 2500);
  EXPECT_EQ(tones[1].value, 3000);
  EXPECT_EQ(run.Events(EventKind::kToneOff).size(), 2u);
  EXPECT_EQ(run.Events(EventKind::kReadKey).size(), 1u);
  // The prompt stood in light green before the key was pressed.
  bool prompt_seen = false;
  for (const auto& poke : run.Events(EventKind::kPokeWord)) {
    if (poke.value == 0x4A3E && poke.offset == 42 * 160) prompt_seen = true;
  }
  EXPECT_TRUE(prompt_seen);
}

// A record line that, with its line end, exactly fills the 128-byte buffer
// goes to the disk in the write, so its failure is reported like a longer one.
TEST_F(FatalExitTest, ARecordThatFillsTheBufferFailsInTheWrite) {
  const std::string detail(110, 'd');  // 8 + 1 + "255/H/" + 110 + 1 = 126, then CR LF
  const auto run = RunOnEmulatedPc(InTheFolder(), [&] {
    InitVideo();
    InitEnvironment();
    FillTheDisk();
    FatalExit(255, "H", View(detail));
  });
  EXPECT_EQ(run.exit_code, 255);
  EXPECT_EQ(run.Cell(1, 25), 0x4FB0);
  EXPECT_EQ(run.Events(EventKind::kReadKey).size(), 1u);
}

// A short record waits in the buffer, so the full device shows at the flush,
// which ends the run with a run-time error instead.
TEST_F(FatalExitTest, AnUnflushableRecordIsARunTimeError) {
  folder_.Write("DEBUG.TXT", "an earlier record\r\n");
  const auto run = RunOnEmulatedPc(InTheFolder(), [] {
    InitEnvironment();
    FillTheDisk();
    FatalExit(255, "Short", "");
  });
  EXPECT_EQ(run.exit_code, 101);
  EXPECT_EQ(run.standard_output.rfind("Runtime error 101 at ", 0), 0u) << run.standard_output;
  EXPECT_TRUE(run.Events(EventKind::kPause).empty());
  EXPECT_EQ(folder_.Read("DEBUG.TXT"), "an earlier record\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1)
      << "no temporary file stays behind";
}

}  // namespace
}  // namespace tamrik
