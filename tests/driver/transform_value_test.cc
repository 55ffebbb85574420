// The value transformation, with Settings set directly, to reach the
// boundaries of each step and 32-bit lengths that no text comes near. Nothing
// here needs the emulated PC, so it runs anywhere, also under wine; the
// examples of the table run from the command line to the SET line in
// set_line_test.cc.
#include "driver/transform_value.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "driver/settings.h"
#include "support/text_helpers.h"

namespace tamrik {
namespace {

// The switches that matter to the transformation, as a row of a table;
// anything left out keeps the default of a run.
struct Case {
  const char* name;
  std::string data;
  const char* strip = "N";
  const char* sub = "N";
  std::int32_t sub_length = 8;
  const char* justify = "N";
  std::int32_t justify_length = 8;
  const char* pad = " ";
  std::string expected;
};

std::string Transform(const Case& c) {
  Settings = SettingsRecord{};
  Settings.DataText = View(c.data);
  Settings.StripZeros = View(c.strip);
  Settings.SubAction = View(c.sub);
  Settings.SubLength = c.sub_length;
  Settings.JustifyAction = View(c.justify);
  Settings.JustifyLength = c.justify_length;
  Settings.PadChar = View(c.pad);
  TransformValue();
  return std::string(Settings.DataText.Chars(), Settings.DataText.Length());
}

void RunTable(const std::initializer_list<Case>& cases) {
  for (const auto& c : cases) EXPECT_EQ(Transform(c), c.expected) << c.name;
}

TEST(TransformValue, EdgeCases) {
  RunTable({
      {.name = "lengths and fill without actions",
       .data = "0042",
       .sub_length = 1,
       .justify_length = 99,
       .pad = "#",
       .expected = "0042"},
      {.name = "/sR with /i equal to the length",
       .data = "ABCD",
       .sub = "R",
       .sub_length = 4,
       .expected = "ABCD"},
      {.name = "/sR with /i above the length",
       .data = "ABCD",
       .sub = "R",
       .sub_length = 40,
       .expected = "ABCD"},
      {.name = "/sL /i-30000", .data = "ABCD", .sub = "L", .sub_length = -30000, .expected = ""},
      {.name = "/jL /o-30000",
       .data = "ABCD",
       .justify = "L",
       .justify_length = -30000,
       .expected = ""},
      {.name = "justify sees the substring",
       .data = "12345",
       .sub = "L",
       .sub_length = 2,
       .justify = "R",
       .justify_length = 4,
       .pad = "0",
       .expected = "0012"},
      {.name = "/jR /o80 of 80",
       .data = std::string(80, 'x'),
       .justify = "R",
       .justify_length = 80,
       .pad = "*",
       .expected = std::string(80, 'x')},
  });
}

// Lengths are 32-bit numbers, so they reach far past any text: a negative
// length of any size keeps nothing, a substring longer than the text keeps it
// whole, and a justify width above 255 pads as 255 would, which the
// 80-character value then cuts to the text filled up to 80 characters, or to
// 80 fill characters.
TEST(TransformValue, LengthsOfAnySize) {
  RunTable({
      {.name = "/sR INT_MIN", .data = "ABC", .sub = "R", .sub_length = INT32_MIN, .expected = ""},
      {.name = "/sL INT_MIN", .data = "ABC", .sub = "L", .sub_length = INT32_MIN, .expected = ""},
      {.name = "/sR -40000", .data = "ABC", .sub = "R", .sub_length = -40000, .expected = ""},
      {.name = "/sL INT_MAX",
       .data = "ABC",
       .sub = "L",
       .sub_length = INT32_MAX,
       .expected = "ABC"},
      {.name = "/jR INT_MIN",
       .data = "ABC",
       .justify = "R",
       .justify_length = INT32_MIN,
       .expected = ""},
      {.name = "/jL -40000",
       .data = "ABC",
       .justify = "L",
       .justify_length = -40000,
       .expected = ""},
      {.name = "/jR /o256",
       .data = "ABC",
       .justify = "R",
       .justify_length = 256,
       .pad = "*",
       .expected = std::string(80, '*')},
      {.name = "/jR INT_MAX",
       .data = std::string(80, 'x'),
       .justify = "R",
       .justify_length = INT32_MAX,
       .pad = "*",
       .expected = std::string(80, '*')},
      {.name = "/jL /o300",
       .data = "ABC",
       .justify = "L",
       .justify_length = 300,
       .pad = "*",
       .expected = "ABC" + std::string(77, '*')},
      {.name = "/jL INT_MAX full text",
       .data = std::string(80, 'x'),
       .justify = "L",
       .justify_length = INT32_MAX,
       .pad = "*",
       .expected = std::string(80, 'x')},
  });
}

}  // namespace
}  // namespace tamrik
