// Each text utility against a table of cases, edge cases first.
#include "text/text_utilities.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "support/text_helpers.h"

namespace tamrik {
namespace {

struct PadCase {
  const char* text;
  std::uint8_t width;
  char fill;
  const char* right;
  const char* left;
};

TEST(TextUtilities, PadRightAndPadLeft) {
  const PadCase cases[] = {
      {"ABC", 5, '*', "ABC**", "**ABC"},
      {"ABCDEF", 4, '*', "ABCD", "ABCD"},  // too long: both keep the beginning
      {"ABC", 3, '*', "ABC", "ABC"},
      {"ABC", 0, '*', "", ""},
      {"", 3, '0', "000", "000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Str(PadRight(View(c.text), c.width, c.fill)), c.right)
        << c.text << " width " << +c.width;
    EXPECT_EQ(Str(PadLeft(View(c.text), c.width, c.fill)), c.left)
        << c.text << " width " << +c.width;
  }
  EXPECT_EQ(Str(PadRight("x", 255, '.')), "x" + std::string(254, '.'));
  EXPECT_EQ(Str(PadLeft("x", 255, '.')), std::string(254, '.') + "x");
}

TEST(TextUtilities, UpperTextChangesOnlyAtoZ) {
  EXPECT_EQ(Str(UpperText("abc-xyz")), "ABC-XYZ");
  EXPECT_EQ(Str(UpperText("`{@[")), "`{@[");    // the neighbours of a-z and A-Z
  const std::string accented = "\x82\x81\xA4";  // code page 437 letters above 127
  EXPECT_EQ(Str(UpperText(View(accented))), accented);
}

TEST(TextUtilities, StripCharByMode) {
  struct Case {
    char mode;
    char c;
    const char* text;
    const char* expected;
  } const cases[] = {
      {'L', '0', "00120", "120"}, {'l', '0', "00120", "120"}, {'R', '0', "00120", "0012"},
      {'B', '0', "00120", "12"},  {'A', '0', "00120", "12"},  {'X', '0', "00120", "00120"},
      {'L', '0', "000", ""},      {'A', '0', "0a0b0", "ab"},  {'b', ' ', "  a b  ", "a b"},
      {'R', '0', "000", ""},      {'A', '0', "", ""},         {'A', '0', "0000", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Str(StripChar(c.mode, c.c, View(c.text))), c.expected)
        << "mode " << c.mode << " on " << c.text;
  }
}

TEST(TextUtilities, IntToTextCoversTheFull32BitRange) {
  const std::int32_t numbers[] = {0, 8, -5, 10, 2147483647, INT32_MIN, -1000000};
  for (auto n : numbers) EXPECT_EQ(Str(IntToText(n)), std::to_string(n));
}

// Made when the program is built, so a wrong digit order or a lost zero
// would be baked into the messages that quote a limit.
TEST(TextUtilities, DecimalTextOfABuildTimeNumber) {
  static_assert(kDecimalText<0> == "0");
  static_assert(kDecimalText<80> == "80");
  static_assert(kDecimalText<100> == "100");
  EXPECT_EQ(Str(kDecimalText<4294967295u>), "4294967295");
  EXPECT_EQ(Str(kDecimalText<126>), Str(IntToText(126)));
}

TEST(TextUtilities, FixDirectory) {
  struct Case {
    std::string directory;
    bool want_backslash;
    std::string expected;
  } const cases[] = {
      {"c:/my dir", true, "c:\\mydir\\"},  // the case stays as given
      {"C:", true, "C:\\"},
      {"C:\\TOOLS\\", true, "C:\\TOOLS\\"},
      {"", true, ""},
      {"   ", true, ""},
      {"C:\\TOOLS\\", false, "C:\\TOOLS"},
      {"\\", false, ""},
      {"A:\\\\", false, "A:\\"},
      {"", false, ""},
      {"d:\\out", false, "d:\\out"},
      // 80 characters get no backslash: the result keeps capacity 80.
      {std::string(80, 'a'), true, std::string(80, 'a')},
      {std::string(79, 'a'), true, std::string(79, 'a') + "\\"},
      // The cut to 80 comes before the spaces go.
      {std::string(78, 'a') + "  bc", true, std::string(78, 'a') + "\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Str(FixDirectory(View(c.directory), c.want_backslash)), c.expected)
        << "'" << c.directory << "' want backslash " << c.want_backslash;
  }
}

TEST(TextUtilities, NameAndExt) {
  struct Case {
    const char* path;
    const char* expected;
  } const cases[] = {
      {"C:\\TOOLS\\SETVAR.BAT", "SETVAR.BAT"},
      {"A:VERYLONGNAME.TEXT", "VERYLONG.TEX"},
      {"DIR\\ARCHIVE.TAR.GZ", "ARCHIVE.TAR"},
      {"README", "README"},
      {"C:\\DIR\\", ""},
      {".PROFILE", ".PRO"},
  };
  for (const auto& c : cases) EXPECT_EQ(Str(NameAndExt(View(c.path))), c.expected) << c.path;
  // Only the first 80 characters of the path count.
  EXPECT_EQ(Str(NameAndExt(View(std::string(79, 'x') + "\\NAME"))), "");
}

}  // namespace
}  // namespace tamrik
