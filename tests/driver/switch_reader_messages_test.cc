// The switch reader where it ends the run, on the emulated PC: the messages
// of a bad value, and a bad value beyond what is read that must not end it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/start_up.h"
#include "driver/switch_reader.h"
#include "support/emulated_run.h"
#include "support/temp_folder.h"
#include "support/text_helpers.h"
#include "support/written_files.h"

namespace tamrik {
namespace {

using host::PcConfig;
using host::RunOnEmulatedPc;

// Only what survives the cut of the joined command line is searched, so a
// bad switch past that point is never seen and cannot stop the run.
TEST(SwitchReader, SwitchBeyondTheJoinedTextIsAbsent) {
  const auto run = RunOnEmulatedPc({}, [] {
    std::int32_t value = 0;
    ReadNumberSwitch(JoinParams(View(" /v" + std::string(76, 'x') + " /ibad")).View(), 'i', "8",
                     value);
    EXPECT_EQ(value, 8);
  });
  EXPECT_EQ(run.exit_code, 0);
}

// A bad value ends the run with exit code 255; the CRASH record in DEBUG.TXT
// holds the exit code, the headline and the detail exactly as given.
TEST(SwitchReader, BadValuesEndTheRunWithTheirMessages) {
  struct Case {
    std::string command;
    char letter;
    bool number;  // else a text switch, upper-cased, with the allowed letters
    std::string allowed;
    std::string headline;
    std::string detail;
  } const cases[] = {
      {"/sx", 's', false, "NLR", "Invalid /S value", "Must be one of the following:  NLR"},
      {"/Sx", 's', false, "NLR", "Invalid /S value", "Must be one of the following:  NLR"},
      {"/zq /sL", 'z', false, "YN", "Invalid /Z value", "Must be one of the following:  YN"},
      // Only the first 40 allowed letters count.
      {"/sB", 's', false, std::string(40, 'A') + "B", "Invalid /S value",
       "Must be one of the following:  " + std::string(40, 'A')},
      {"/i12x", 'i', true, "", "Non-numeric value for /I parameter", "12x"},
      {"/i2147483648", 'i', true, "", "Non-numeric value for /I parameter", "2147483648"},
      {"/o-2147483649", 'o', true, "", "Non-numeric value for /O parameter", "-2147483649"},
      {"/I$", 'i', true, "", "Non-numeric value for /I parameter", "$"},
      {"/o$100000000", 'o', true, "", "Non-numeric value for /O parameter", "$100000000"},
      {"/i 1x /o4", 'i', true, "", "Non-numeric value for /I parameter", "1x"},
      {"/i5/o4", 'i', true, "", "Non-numeric value for /I parameter", "5/o4"},
      {"/i-", 'i', true, "", "Non-numeric value for /I parameter", "-"},
  };
  // As in the program, the start-up comes first: its exit procedure puts
  // DEBUG.TXT in place, in the current directory with NullDir set.
  for (const auto& c : cases) {
    const TempFolder folder;
    PcConfig config;
    config.current_folder = folder.Path();
    config.environment = {"NULLDIR=1"};
    const auto run = RunOnEmulatedPc(config, [&c] {
      InitEnvironment();
      if (c.number) {
        std::int32_t value = 0;
        ReadNumberSwitch(View(c.command), c.letter, "8", value);
      } else {
        ShortText<80> value;
        ReadTextSwitch(View(c.command), c.letter, true, View(c.allowed), "N", value);
      }
    });
    EXPECT_EQ(run.exit_code, 255) << c.command;
    EXPECT_EQ(run.RowText(2), " " + c.headline) << c.command;
    EXPECT_EQ(ReadFile(folder / "DEBUG.TXT"), CrashRecord(c.headline, c.detail)) << c.command;
  }
}

}  // namespace
}  // namespace tamrik
