// File error texts: the verb table, the 76-character rule, the wording at
// the edges of the code table, and a creation that fails without stopping the run.
#include "console/file_errors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/text_file.h"
#include "support/emulated_run.h"
#include "support/temp_folder.h"
#include "support/text_helpers.h"

namespace tamrik {
namespace {

using host::RunOnEmulatedPc;

// A path of `length` characters (at least 14) to C:\DDD...\SETVAR.BAT.
std::string PathOfLength(unsigned length) {
  return "C:\\" + std::string(length - 14, 'D') + "\\SETVAR.BAT";
}

// How a short verb is found in the list: the first verb, one in the middle,
// the last (two words before the closing "/"), and what matches nothing.
TEST(FileErrors, ActionTextExpandsOneLetterVerbs) {
  struct Case {
    const char* verb;
    const char* expected;
  } const cases[] = {
      {"a", "Can not access F"},
      {"m", "Can not make F"},
      {"w", "Can not write to F"},
      {"", "Can not access F"},  // the first "/" of the verb list matches
      {"M", "Can not  F"},
      {"x", "Can not  F"},
      {"/", "Can not  F"},
      {" ", "Can not  F"},
      {"t", "Can not  F"},  // "t" only inside "write to"
      {"delete", "Can not delete F"},
      {"mk", "Can not mk F"},
      {"rewrite all of it", "Can not rewrite all  F"},  // the verb is cut to 12
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Str(FileActionText(View(c.verb), "F")), c.expected) << "verb '" << c.verb << "'";
  }
}

TEST(FileErrors, ActionTextShortensLongPathsToTheFileName) {
  struct Case {
    const char* name;
    std::string verb;
    std::string file;
    std::string expected;
  } const cases[] = {
      {"short path", "m", "C:\\SETVAR.BAT", "Can not make C:\\SETVAR.BAT"},
      {"76 characters stay", "m", PathOfLength(63), "Can not make " + PathOfLength(63)},
      {"77 characters shorten", "m", PathOfLength(64), "Can not make SETVAR.BAT"},
      {"the verb counts", "write to", PathOfLength(59), "Can not write to " + PathOfLength(59)},
      {"the verb counts, one more", "w", PathOfLength(60), "Can not write to SETVAR.BAT"},
      {"the name is cut to 8.3", "m", "C:\\" + std::string(50, 'D') + "\\LONGFILENAME.TEXT",
       "Can not make LONGFILE.TEX"},
      // Only the first 80 characters of the name count: here they end in
      // the directory, so nothing of the file part is left.
      {"the name is cut to 80 first", "m", "C:\\" + std::string(80, 'D') + "\\SETVAR.BAT",
       "Can not make DDDDDDDD"},
      {"empty file name", "m", "", "Can not make "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Str(FileActionText(View(c.verb), View(c.file))), c.expected) << c.name;
  }
}

// The wording of the codes the program meets, and the edges of every range
// and gap of the table, where another code must not take a neighbour's text.
TEST(FileErrors, ErrorTextAtTheEdgesOfItsTable) {
  struct Case {
    std::int16_t code;
    const char* expected;
  } const cases[] = {
      {2, "File not found"},
      {3, "Invalid path or file name"},
      {5, "File access denied"},
      {101, "Disk is full"},
      {102, "File not prepared for operation (RC=102)"},
      {105, "File not prepared for operation (RC=105)"},
      {160, "Device not ready"},
      {0, "Return code = 0"},
      {1, "Return code = 1"},
      {7, "Return code = 7"},
      {99, "Return code = 99"},
      {106, "Return code = 106"},
      {159, "Return code = 159"},
      {161, "Return code = 161"},
      {258, "Return code = 258"},  // 2 in the low byte must not match
      {-1, "Return code = -1"},
      {32767, "Return code = 32767"},
      {-32768, "Return code = -32768"},
  };
  for (const auto& c : cases) {
    LastIoCode = 77;
    EXPECT_EQ(Str(FileErrorText(c.code)), c.expected) << c.code;
    EXPECT_EQ(LastIoCode, c.code) << "FileErrorText must record " << c.code;
    EXPECT_EQ(Str(LastFileErrorText()), c.expected) << c.code;
  }
}

// A creation that fails records its code and leaves the file closed; the
// mode is stopping again afterwards, so the same creation done plainly ends
// the run with that code as a run-time error.
TEST(FileErrors, CreateTextFileInAMissingFolderFails) {
  const TempFolder folder;
  host::PcConfig config;
  config.current_folder = folder.Path();
  const auto run = RunOnEmulatedPc(config, [] {
    platform::TextFile file;
    EXPECT_FALSE(CreateTextFile(file, "NOWHERE\\SETVAR.BAT"));
    EXPECT_EQ(LastIoCode, 3);
    EXPECT_EQ(Str(LastFileErrorText()), "Invalid path or file name");
    EXPECT_FALSE(file.open);
    EXPECT_TRUE(IoSucceeded()) << "the code must have been taken";
    EXPECT_EQ(LastIoCode, 0);
    platform::Create(file);
    ADD_FAILURE() << "a failed creation in stopping mode must end the run";
  });
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_EQ(run.standard_output.rfind("Runtime error 003 at ", 0), 0u) << run.standard_output;
  EXPECT_FALSE(std::filesystem::exists(folder / "NOWHERE"));
}

TEST(FileErrors, CreateTextFileEmptiesAnExistingFile) {
  const TempFolder folder;
  WriteFile(folder / "SETVAR.BAT", "old content that must go");
  host::PcConfig config;
  config.current_folder = folder.Path();
  const auto run = RunOnEmulatedPc(config, [] {
    LastIoCode = 5;
    platform::TextFile file;
    ASSERT_TRUE(CreateTextFile(file, "SETVAR.BAT"));
    EXPECT_EQ(LastIoCode, 0);
    EXPECT_TRUE(file.open);
    platform::Write(file, "new");
    platform::Close(file);
  });
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(ReadFile(folder / "SETVAR.BAT"), "new");
}

}  // namespace
}  // namespace tamrik
