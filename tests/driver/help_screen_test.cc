// The help screen: the whole program started without parameters (or with
// "/?") on the emulated PC, in colour and in the non-colour modes, cell by
// cell; and once the real program in a real terminal.
#include "driver/help_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/emulated_run.h"
#include "support/program_runner.h"
#include "support/text_helpers.h"
#include "support/tmux_pane.h"

#include "console/start_up.h"
#include "driver/switch_table.h"
#include "platform/entry.h"

namespace tamrik {
namespace {

using host::Adapter;
using host::PcConfig;
using host::RunOnEmulatedPc;
using host::RunResult;

// The help fills rows 4 to 20: a label column of 10 characters, where these
// labels stand in this order and the other rows are blank, and its text from
// column 11.
constexpr unsigned kFirstHelpRow = 4, kLastHelpRow = 20;
const std::vector<std::string> kLabels = {"Purpose:", "Format:", "Example:", "Specs:", "Returns:"};

// The Specs lines name the switches of the switch table, each once, with
// the choices and the default that the table gives them.
TEST(HelpScreen, SpecsAgreeWithTheSwitchTable) {
  std::vector<std::string> specs;
  std::istringstream help(HelpLines());
  for (std::string line; std::getline(help, line);) {
    const std::string text = line.substr(line.find('\t') + 1);
    if (text.size() > 2 && text[0] == '/' && text[2] == '<') specs.push_back(text);
  }
  EXPECT_EQ(specs.size(), std::size(kSwitchTable)) << "one Specs line per switch";
  for (const SwitchRow& row : kSwitchTable) {
    const std::string form = std::string("/") + row.letter + "<";
    const auto line = std::find_if(specs.begin(), specs.end(),
                                   [&](const std::string& s) { return s.starts_with(form); });
    ASSERT_NE(line, specs.end()) << "no help for /" << row.letter;
    // The choices are shown as "[N]one/[L]eft/[R]ight" or "<Y or N>".
    const std::string form_and_remark = line->substr(0, line->find("  "));
    for (const char choice : Str(row.Allowed())) {
      EXPECT_TRUE(line->find(std::string("[") + choice + "]") != std::string::npos ||
                  form_and_remark.find(choice) != std::string::npos)
          << "/" << row.letter << " does not show the choice " << choice << ": " << *line;
    }
    const std::string default_value = Str(row.DefaultValue());
    const std::size_t remark = line->find("(default ");
    if (default_value == " ") {
      EXPECT_NE(line->find("(default = space)"), std::string::npos) << *line;
    } else if (default_value.empty() || default_value == "?") {
      // No value, or the program's own directory, which the Purpose lines tell.
      EXPECT_EQ(remark, std::string::npos) << *line;
    } else {
      ASSERT_NE(remark, std::string::npos) << "/" << row.letter << " shows no default: " << *line;
      EXPECT_EQ(line->substr(remark + 9, default_value.size()), default_value) << *line;
    }
  }
}

// A banner row: every cell in `attr`, and the text centred on the 80 columns
// the way the console centres it, from column (80 - length) / 2 + 1 with the
// half rounded down.
void ExpectBar(const RunResult& run, unsigned row, std::uint8_t attr, const std::string& name) {
  for (unsigned column = 1; column <= 80; ++column) {
    EXPECT_EQ(run.Attr(column, row), attr) << name << ", row " << row << " column " << column;
  }
  const std::string text = run.RowText(row);
  const std::size_t start = text.find_first_not_of(' ');
  ASSERT_NE(start, std::string::npos) << name << ": row " << row << " is empty";
  EXPECT_EQ(start, (80 - (text.size() - start)) / 2) << name << ": row " << row << " centred";
}

TEST(HelpScreen, FillsTheScreenInEveryDisplayMode) {
  struct Row {
    const char* name;
    Adapter adapter;
    std::uint8_t mode;
    const char* command_tail;
    std::uint8_t banner, contact, label, text;
  };
  const Row rows[] = {
      {"colour, no parameters", Adapter::kVga, 3, "", 0x1F, 0x1E, 0x0E, 0x0B},
      {"colour, /? in a value", Adapter::kEga, 3, "/vA/? /nX", 0x1F, 0x1E, 0x0E, 0x0B},
      {"colour, blanks only", Adapter::kCga, 3, "  \t ", 0x1F, 0x1E, 0x0E, 0x0B},
      {"monochrome mode 7", Adapter::kMonochrome, 7, "", 0x7F, 0x7F, 0x0F, 0x07},
      {"black and white mode 2", Adapter::kVga, 2, "/?", 0x7F, 0x7F, 0x0F, 0x07},
  };
  for (const Row& row : rows) {
    PcConfig config;
    config.adapter = row.adapter;
    config.video_mode = row.mode;
    config.cursor_row = 25;
    config.command_tail = row.command_tail;
    const RunResult run = RunOnEmulatedPc(config, [] { ProgramEntry(); });
    EXPECT_EQ(run.exit_code, 255) << row.name;

    ExpectBar(run, 1, row.banner, row.name);
    EXPECT_TRUE(run.RowText(1).find("Tamrik v2.00A") != std::string::npos) << row.name;
    ExpectBar(run, 2, row.contact, row.name);
    EXPECT_EQ(run.RowText(3), "") << row.name;
    EXPECT_EQ(run.Attr(1, 3), 0x07) << row.name << ": the bar's colour ends with its line";

    std::vector<std::string> labels;
    for (unsigned screen_row = kFirstHelpRow; screen_row <= kLastHelpRow; ++screen_row) {
      SCOPED_TRACE(std::string(row.name) + ", row " + std::to_string(screen_row));
      const std::string shown = run.RowText(screen_row);
      ASSERT_GT(shown.size(), 10u);
      const std::string label = shown.substr(0, shown.find(' '));
      if (!label.empty()) labels.push_back(label);
      EXPECT_NE(shown[10], ' ') << "the text starts in column 11: " << shown;
      for (unsigned column = 1; column <= 10; ++column) {
        EXPECT_EQ(run.Attr(column, screen_row), row.label) << "column " << column;
      }
      for (unsigned column = 11; column <= shown.size(); ++column) {
        EXPECT_EQ(run.Attr(column, screen_row), row.text) << "column " << column;
      }
    }
    EXPECT_EQ(labels, kLabels) << row.name;
    EXPECT_EQ(run.RowText(21), "") << row.name;
    EXPECT_EQ(run.CursorColumn(), 1) << row.name;
    EXPECT_EQ(run.CursorRow(), 21) << row.name;
    EXPECT_EQ(run.TextAttr(), 0x07) << row.name << ": the start-up attribute is back";
  }
}

// A label column is cut to 10 characters, colon included.
TEST(HelpScreen, LabelColumnHoldsTenCharacters) {
  PcConfig config;
  const RunResult run = RunOnEmulatedPc(config, [] {
    InitEnvironment();
    HelpLine("ABCDEFGHI", "nine");
    HelpLine("ABCDEFGHIJ", "ten");
    HelpLine("ABCDEFGHIJKL", "twelve");
    HelpLine(View(std::string(50, 'L')), "long label");
  });
  EXPECT_EQ(run.RowText(1), "ABCDEFGHI:nine");
  EXPECT_EQ(run.RowText(2), "ABCDEFGHIJten");
  EXPECT_EQ(run.RowText(3), "ABCDEFGHIJtwelve");
  EXPECT_EQ(run.RowText(4), std::string(10, 'L') + "long label");
  EXPECT_EQ(run.Attr(10, 2), 0x0E);
  EXPECT_EQ(run.Attr(11, 2), 0x0B);
}

// The real program without parameters in a terminal: the banner on blue,
// labels in yellow, texts in light cyan, and the terminal's own colours
// back for what the shell writes next.
TEST(HelpScreen, ShowsInARealTerminal) {
  using namespace tamrik::testing;
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const TempFolder folder;
  const TmuxPane tmux("cd " + folder.Path().string() + " && unset NO_COLOR && NullDir=1 " +
                      kProgram + "; printf \"after-%s\" $?");
  ASSERT_TRUE(tmux.WaitFor("after-"));
  const Pane pane = tmux.Capture();
  enum Ansi { kBlue = 4, kBrightYellow = 11, kBrightCyan = 14, kBrightWhite = 15 };
  for (unsigned row = 1; row <= 2; ++row) {
    for (unsigned column = 1; column <= 80; ++column) {
      EXPECT_EQ(At(pane, row, column).bg, kBlue) << "row " << row << " column " << column;
    }
  }
  const std::string banner = TextAt(pane, 1, 1, 80);
  const std::size_t at = banner.find("Tamrik v2.00A");
  ASSERT_NE(at, std::string::npos) << banner;
  EXPECT_EQ(At(pane, 1, static_cast<unsigned>(at) + 1).fg, kBrightWhite);
  const std::string contact = TextAt(pane, 2, 1, 80);
  const std::size_t contact_at = contact.find_first_not_of(' ');
  ASSERT_NE(contact_at, std::string::npos);
  EXPECT_EQ(At(pane, 2, static_cast<unsigned>(contact_at) + 1).fg, kBrightYellow);
  EXPECT_EQ(TextAt(pane, 4, 1, 18), "Purpose:  Writes a");
  EXPECT_EQ(At(pane, 4, 1).fg, kBrightYellow);
  EXPECT_EQ(At(pane, 4, 11).fg, kBrightCyan);
  EXPECT_EQ(At(pane, 4, 11).bg, -1);
  EXPECT_EQ(TextAt(pane, 20, 1, 33), "Returns:  000 = okay; 255 = error");
  EXPECT_EQ(At(pane, 20, 11).fg, kBrightCyan);
  EXPECT_EQ(TextAt(pane, 21, 1, 9), "after-255");
  EXPECT_EQ(At(pane, 21, 1).fg, -1);
  EXPECT_EQ(At(pane, 21, 1).bg, -1);
  EXPECT_EQ(tmux.Format("#{cursor_flag}"), "1") << "the cursor is visible";
}

}  // namespace
}  // namespace tamrik
