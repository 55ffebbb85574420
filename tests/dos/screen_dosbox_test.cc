// The screen that TAMRIK.EXE leaves under DOSBox, cell for cell, against what
// the host's emulated PC holds after the same run: the proof that the emulated
// PC behind the host tests tells the truth.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "dosbox.h"
#include "platform/entry.h"
#include "support/emulated_run.h"

namespace tamrik::dos_test {
namespace {

constexpr unsigned kColumns = 80;
constexpr unsigned kRows = 25;
constexpr std::size_t kCellBytes = 2 * kColumns * kRows;

// A screen's start: what the batch file does before TAMRIK runs, and the
// same machine as the emulated PC's setup.
struct ScreenCase {
  const char* name;
  std::vector<std::string> prepare;
  const char* switches;
  std::uint8_t video_mode = 3;
  std::uint8_t screen_attr = 0x07;
  std::uint8_t cursor_row = 1;
};

std::vector<std::string> BlankLines(unsigned count) {
  return std::vector<std::string>(count, "ECHO.");
}

std::string Describe(std::uint16_t cell) {
  char text[32];
  std::snprintf(text, sizeof text, "%02X '%c'", cell >> 8,
                (cell & 0xFF) >= 0x20 && (cell & 0xFF) < 0x7F ? cell & 0xFF : '.');
  return text;
}

TEST(ScreenOnDos, MatchesTheEmulatedPc) {
  const std::vector<ScreenCase> cases = {
      {"help", {}, ""},
      {"fatal error", {}, "/v1 /jX"},
      {"fatal error at the bottom, scrolling", BlankLines(23), "/zQ", 3, 0x07, 24},
      {"help in the start-up attribute", {"C:\\PROBE.EXE ATTR 9E"}, "/?", 3, 0x9E},
      {"help on a monochrome screen", {"C:\\PROBE.EXE MODE 0007"}, "", 7},
  };
  DosBox dos("screens");
  PutTamrikAndProbe(dos);
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    lines.push_back("C:\\PROBE.EXE MODE 0003");
    lines.push_back("CLS");
    lines.insert(lines.end(), cases[i].prepare.begin(), cases[i].prepare.end());
    lines.push_back(std::string("C:\\TOOLS\\TAMRIK.EXE ") + cases[i].switches);
    lines.push_back(DosBox::SaveErrorLevel("C:\\OUT\\E" + std::to_string(i) + ".TXT"));
    lines.push_back("C:\\PROBE.EXE DUMP C:\\OUT\\S" + std::to_string(i) + ".SCR");
  }
  dos.Run(lines);

  const std::filesystem::path work = std::filesystem::current_path() / "dosbox" / "screens_host";
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const ScreenCase& screen = cases[i];
    SCOPED_TRACE(screen.name);
    const std::string dump = dos.Read("C:\\OUT\\S" + std::to_string(i) + ".SCR").value_or("");
    ASSERT_EQ(dump.size(), kCellBytes + 2);

    host::PcConfig config;
    config.adapter = host::Adapter::kVga;
    config.mouse = host::Mouse::kDriver;
    config.video_mode = screen.video_mode;
    config.screen_attr = screen.screen_attr;
    config.cursor_row = screen.cursor_row;
    config.command_tail = std::string(" ") + screen.switches;
    // DEBUG.TXT goes to the current directory, a folder of the test's own;
    // where it goes does not show on the screen.
    config.environment = {"NULLDIR=yes"};
    std::filesystem::create_directories(work);
    const host::RunResult run = RunOnEmulatedPc(config, [&work] {
      if (chdir(work.c_str()) != 0) std::perror("chdir");
      ProgramEntry();
    });

    EXPECT_EQ(run.exit_code, dos.ErrorLevel("C:\\OUT\\E" + std::to_string(i) + ".TXT"));
    std::ostringstream differences;
    unsigned count = 0;
    for (unsigned row = 1; row <= kRows; ++row) {
      for (unsigned column = 1; column <= kColumns; ++column) {
        const std::size_t at = ((row - 1) * kColumns + column - 1) * 2;
        const auto real = static_cast<std::uint16_t>(static_cast<unsigned char>(dump[at + 1]) << 8 |
                                                     static_cast<unsigned char>(dump[at]));
        if (real == run.Cell(column, row)) continue;
        if (++count <= 10) {
          differences << "  column " << column << ", row " << row << ": DOSBox " << Describe(real)
                      << ", emulated " << Describe(run.Cell(column, row)) << "\n";
        }
      }
    }
    EXPECT_EQ(count, 0u) << "cells that differ:\n" << differences.str();
    EXPECT_EQ(static_cast<unsigned char>(dump[kCellBytes]), run.CursorColumn());
    EXPECT_EQ(static_cast<unsigned char>(dump[kCellBytes + 1]), run.CursorRow());
  }
}

// A run that shows nothing leaves the video mode and every byte of video
// memory as they were, in modes that the console cannot write to; one that
// shows a message switches to mode 3 for it.
TEST(ScreenOnDos, SilentRunLeavesTheScreenAlone) {
  struct Row {
    const char* name;
    const char* mode;  // AX of the video BIOS call that sets it
    const char* switches;
    bool untouched;
  };
  const std::vector<Row> rows = {
      {"VGA graphics 13h", "0013", "/v1", true}, {"CGA graphics 04h", "0004", "/v1", true},
      {"CGA graphics 06h", "0006", "/v1", true}, {"132x43 text 54h", "0054", "/v1", true},
      {"132x25 text 55h", "0055", "/v1", true},  {"a message in 13h", "0013", "/v1 /jX", false},
  };
  DosBox dos("silent_screen");
  PutTamrikAndProbe(dos);
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string n = std::to_string(i);
    lines.push_back(std::string("C:\\PROBE.EXE MODE ") + rows[i].mode);
    lines.push_back("C:\\PROBE.EXE FILL");
    lines.push_back("C:\\PROBE.EXE VIDEO C:\\OUT\\B" + n + ".TXT");
    lines.push_back(std::string("C:\\TOOLS\\TAMRIK.EXE ") + rows[i].switches);
    lines.push_back(DosBox::SaveErrorLevel("C:\\OUT\\E" + n + ".TXT"));
    lines.push_back("C:\\PROBE.EXE VIDEO C:\\OUT\\A" + n + ".TXT");
  }
  lines.push_back("C:\\PROBE.EXE MODE 0003");
  dos.Run(lines);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    const std::string n = std::to_string(i);
    const std::string before = dos.Read("C:\\OUT\\B" + n + ".TXT").value_or("none");
    const std::string after = dos.Read("C:\\OUT\\A" + n + ".TXT").value_or("none");
    EXPECT_EQ(dos.ErrorLevel("C:\\OUT\\E" + n + ".TXT"), rows[i].untouched ? 0 : 255);
    EXPECT_NE(before.rfind("3 80 25 ", 0), 0u) << before;
    if (rows[i].untouched) {
      EXPECT_EQ(after, before);
    } else {
      EXPECT_EQ(after.rfind("3 80 25 ", 0), 0u) << after;
    }
  }
}

}  // namespace
}  // namespace tamrik::dos_test
