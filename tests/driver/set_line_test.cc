// The SET line of every good example of the table, from the command line:
// the switches read, the value transformed and the line composed, on the
// emulated PC and without touching a file.
#include <gtest/gtest.h>

#include "driver/batch_file.h"
#include "driver/program.h"
#include "driver/settings.h"
#include "driver/transform_value.h"
#include "support/emulated_run.h"
#include "support/examples.h"
#include "support/text_helpers.h"

namespace tamrik {
namespace {

TEST(TransformValue, GivesTheSetLineOfEveryExample) {
  for (const Example& example : Examples()) {
    if (!example.Succeeds()) continue;
    host::PcConfig config;
    config.command_tail = " " + example.command_tail;
    const auto run = host::RunOnEmulatedPc(config, [&example] {
      Settings = SettingsRecord{};  // as loaded, whatever the tests above left in it
      ReadCommandTail();
      ReadSettings();
      TransformValue();
      EXPECT_EQ(Str(ComposeSetLine(Settings.VarName, Settings.DataText).plain), example.set_line)
          << example.name << ": " << example.command_tail;
    });
    EXPECT_EQ(run.exit_code, 0) << example.name;
  }
}

// The DOS shell has no delayed expansion: "!" and "^" go into the one SET
// line as they are.
TEST(DosSetLine, HasOneFormWhateverTheValue) {
  const SetLine line = ComposeSetLine("A!", "^x!");
  EXPECT_EQ(Str(line.plain), "SET A!=^x!");
  EXPECT_EQ(Str(line.delayed), "");
}

}  // namespace
}  // namespace tamrik
