// The switch reader: where a switch is found, what its value is and the
// number forms. These cases never end the run, so they run anywhere, also
// under wine; the ones that do are in switch_reader_messages_test.cc.
#include "driver/switch_reader.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

#include "support/text_helpers.h"

namespace tamrik {
namespace {

std::string ReadText(const std::string& command, char letter, bool upper = false,
                     const char* allowed = "", const char* default_value = "DEF") {
  ShortText<80> value = "garbage that must be replaced";
  ReadTextSwitch(View(command), letter, upper, View(allowed), View(default_value), value);
  return Str(value);
}

TEST(SwitchReader, FindsTheSwitchAndItsValue) {
  struct Case {
    const char* name;
    std::string command;
    char letter;
    std::string expected;
  } const cases[] = {
      {"absent", "/nA /sL", 'v', "DEF"},
      {"empty command text", "", 'v', "DEF"},
      {"last, nothing after the letter", "/nA /v", 'v', "DEF"},
      {"only spaces after the letter", "/v   ", 'v', "DEF"},
      {"plain", "/v000345 /nMYVAR", 'v', "000345"},
      {"up to the next space", "/nA B", 'n', "A"},
      {"spaces after the letter are skipped", "/i 12", 'i', "12"},
      {"several spaces before and after", "/v   x  y", 'v', "x"},
      {"a following switch becomes the value", "/v /nA", 'v', "/nA"},
      {"the value swallows a switch", "/vA/nB", 'v', "A/nB"},
      {"found inside another value", "/vA/nB", 'n', "B"},
      {"upper case when no lower case", "/JR", 'j', "R"},
      {"lower case wins after upper case", "/JR /jL", 'j', "L"},
      {"lower case wins before upper case", "/jL /JR", 'j', "L"},
      {"the first of two", "/nA /nB", 'n', "A"},
      {"the case of the value is kept", "/nMyVar", 'n', "MyVar"},
      // Characters 79 and 80 are "/v": the switch is there but has no value.
      {"letter at the 80th character", std::string(78, '.') + "/vX", 'v', "DEF"},
      {"value at the 80th character", std::string(77, '.') + "/vX", 'v', "X"},
      {"value cut at the 80th character", std::string(76, '.') + "/vXYZ", 'v', "XY"},
      {"slash at the 80th character", std::string(79, '.') + "/vX", 'v', "DEF"},
      {"a lower-case switch beyond 80 is not seen", "/JR" + std::string(77, ' ') + "/jL", 'j', "R"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadText(c.command, c.letter), c.expected) << c.name << ": " << c.command;
  }
}

TEST(SwitchReader, UpperCaseAndAllowedLetters) {
  struct Case {
    std::string command;
    char letter;
    bool upper;
    const char* allowed;
    const char* default_value;
    std::string expected;
  } const cases[] = {
      {"/nmyvar", 'n', true, "", "X", "MYVAR"},
      {"/nmyvar", 'n', false, "", "X", "myvar"},
      {"/vabc", 'v', true, "", "x", "ABC"},
      {"", 'v', true, "", "lower default", "LOWER DEFAULT"},
      {"/sleft", 's', true, "NLR", "N", "L"},
      {"/sRIGHT", 's', true, "NLR", "N", "R"},
      {"/zyes", 'z', true, "YN", "N", "Y"},
      {"", 's', true, "NLR", "N", "N"},
      {"/s", 's', true, "NLR", "N", "N"},
      // With allowed letters only the first character is kept.
      {"/c$$$", 'c', false, "$*0 ", " ", "$"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadText(c.command, c.letter, c.upper, c.allowed, c.default_value), c.expected)
        << c.command << " letter " << c.letter << " allowed '" << c.allowed << "'";
  }
}

// One pass over the command text serves every letter.
TEST(SwitchReader, OnePassFindsEverySwitch) {
  const std::string command = "/JR /vA/nB /jL /i 12 /n C /O";
  const SwitchPlaces switches(View(command));
  struct Case {
    char letter;
    const char* value;
  } const cases[] = {{'v', "A/nB"}, {'n', "B"}, {'j', "L"}, {'J', "R"},
                     {'i', "12"},   {'o', ""},  {'s', ""},  {'?', ""}};
  for (const Case& c : cases) EXPECT_EQ(Str(switches.Value(c.letter)), c.value) << c.letter;
}

TEST(SwitchReader, DefaultMayBeTheOutputField) {
  ShortText<80> field = "keep me";
  ReadTextSwitch(TextView("/nA"), 'v', false, "", field, field);
  EXPECT_EQ(Str(field), "keep me");
  ReadTextSwitch(TextView("/vnew"), 'v', true, "", field, field);
  EXPECT_EQ(Str(field), "NEW");
  ShortText<80> letter = "l";
  ReadTextSwitch(TextView(""), 's', true, "NLR", letter, letter);
  EXPECT_EQ(Str(letter), "L");
}

TEST(SwitchReader, DefaultIsCutTo80Characters) {
  const std::string long_default = std::string(80, 'd') + "TAIL";
  EXPECT_EQ(ReadText("", 'v', false, "", long_default.c_str()), std::string(80, 'd'));
}

TEST(SwitchReader, ConvertsEveryNumberForm) {
  struct Case {
    const char* text;
    std::int32_t expected;
  } const cases[] = {
      {"0", 0},
      {"12", 12},
      {"+12", 12},
      {"-3", -3},
      {"-0", 0},
      {"007", 7},
      {"  42", 42},
      {"  -42", -42},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"+0002147483647", INT32_MAX},
      {"$1f", 31},
      {"$1F", 31},
      {"$aBcD", 0xABCD},
      {"+$10", 16},
      {"-$10", -16},
      {"$0", 0},
      {"$7FFFFFFF", INT32_MAX},
      {"$80000000", INT32_MIN},
      {"-$80000000", INT32_MIN},
      {"$FFFFFFFF", -1},
      {"-$FFFFFFFF", 1},
      {"$0000000000FFFFFFFF", -1},  // leading zeros are not significant bits
      {"-$1", -1},
  };
  for (const auto& c : cases) {
    std::int32_t number = 12345;
    EXPECT_TRUE(ConvertSwitchNumber(View(c.text), number)) << c.text;
    EXPECT_EQ(number, c.expected) << c.text;
  }
}

TEST(SwitchReader, RejectsEverythingElse) {
  const char* const texts[] = {
      "",           " ",           "+",          "-",          "$",           "-$",
      "12x",        "x12",         "1 2",        "12 ",        "- 1",         "--1",
      "+-1",        "$-1",         "1$",         "$$1",        "$G",          "$1g",
      "0x10",       "1.5",         "1e3",        "2147483648", "+2147483648", "-2147483649",
      "4294967296", "99999999999", "$100000000", "$123456789", "-$100000000", "\t1",
  };
  for (const char* text : texts) {
    std::int32_t number = 12345;
    EXPECT_FALSE(ConvertSwitchNumber(View(text), number)) << "'" << text << "'";
    EXPECT_EQ(number, 12345) << "'" << text << "' changed the number";
  }
}

// Around both ends of the range, every decimal text converts exactly when
// its value fits, and every 32-bit pattern written in hexadecimal comes back.
TEST(SwitchReader, ConversionAgreesWithAWideReference) {
  const std::int64_t edges[] = {INT32_MIN, INT32_MAX, 0, 4294967295LL, -4294967295LL};
  for (std::int64_t edge : edges) {
    for (std::int64_t n = edge - 12; n <= edge + 12; ++n) {
      std::int32_t number = 0;
      const bool fits = n >= INT32_MIN && n <= INT32_MAX;
      EXPECT_EQ(ConvertSwitchNumber(View(std::to_string(n)), number), fits) << n;
      if (fits) {
        EXPECT_EQ(number, n);
      }
    }
  }
  const std::uint32_t patterns[] = {0u,          1u,          0x7FFFFFFEu, 0x7FFFFFFFu, 0x80000000u,
                                    0x80000001u, 0xDEADBEEFu, 0xFFFFFFFEu, 0xFFFFFFFFu};
  for (std::uint32_t pattern : patterns) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "$%X", static_cast<unsigned>(pattern));
    std::int32_t number = 0;
    ASSERT_TRUE(ConvertSwitchNumber(View(hex), number)) << hex;
    EXPECT_EQ(static_cast<std::uint32_t>(number), pattern) << hex;
    const std::string negated = std::string("-") + hex;
    ASSERT_TRUE(ConvertSwitchNumber(View(negated), number)) << negated;
    EXPECT_EQ(static_cast<std::uint32_t>(number), 0u - pattern) << negated;
  }
}

TEST(SwitchReader, ReadsNumberSwitches) {
  struct Case {
    const char* command;
    const char* default_value;
    std::int32_t expected;
  } const cases[] = {
      {"/i+12", "8", 12},
      {"/i$1f", "8", 31},
      {"/i-3", "8", -3},
      {"/i 12 /o4", "8", 12},
      {"/I7", "8", 7},
      {"/o4", "8", 8},
      {"/i", "8", 8},
      {"", "-5", -5},
      {"", "-2147483648", INT32_MIN},
      {"", "2147483647", INT32_MAX},
      {"/i-2147483648", "8", INT32_MIN},
      {"/i99999 /ix", "8", 99999},
  };
  for (const auto& c : cases) {
    std::int32_t value = 0;
    ReadNumberSwitch(View(c.command), 'i', View(c.default_value), value);
    EXPECT_EQ(value, c.expected) << c.command << " default " << c.default_value;
  }
}

TEST(SwitchReader, JoinParamsJoinsBySingleSpaces) {
  struct Case {
    const char* name;
    std::string tail;
    std::string expected;
  } const cases[] = {
      {"no parameters", "", ""},
      {"blanks only", " \t  ", ""},
      {"several blanks between three", "  /v1   /nA \t\t /sL  ", "/v1 /nA /sL"},
      // Nothing is cut: the caller sees how long the whole is.
      {"past 80", std::string(70, 'a') + "    " + std::string(20, 'b'),
       std::string(70, 'a') + " " + std::string(20, 'b')},
      {"quotes do not keep blanks", "/v\"two  words\" x", "/v\"two words\" x"},
      {"control characters separate",
       "a\x01"
       "b\x1F"
       "c",
       "a b c"},
      {"characters above 7Fh belong to a word", "\xB0x\xFF \xFF", "\xB0x\xFF \xFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(Str(JoinParams(View(c.tail))), c.expected) << c.name;
}

}  // namespace
}  // namespace tamrik
