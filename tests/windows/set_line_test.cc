// The SET line that the Windows program composes for cmd.exe: the
// assignment in quotes, "%" doubled, cmd.exe's specials as they are, and for
// a name or value holding "!" a second SET for a caller with delayed
// expansion on.
#include <gtest/gtest.h>

#include <string>

#include "driver/batch_file.h"
#include "support/text_helpers.h"

namespace tamrik {
namespace {

// What Windows' cmd.exe makes of one token of a command in its delayed
// expansion phase, with no variable set: a token without "!" stays as it
// is; in one with "!", "^" is dropped and the character after it taken as
// it is, "!name!" becomes the variable's value (here always nothing), and a
// "!" without a partner goes. Wine's cmd.exe drops no "^" here, so this
// phase can only be checked against this model.
std::string DelayedExpansion(const std::string& token) {
  if (token.find('!') == std::string::npos) return token;
  std::string out;
  for (std::size_t i = 0; i < token.size(); ++i) {
    if (token[i] == '^') {
      if (++i < token.size()) out += token[i];
    } else if (token[i] == '!') {
      const std::size_t end = token.find('!', i + 1);
      if (end == std::string::npos) break;
      i = end;
    } else {
      out += token[i];
    }
  }
  return out;
}

TEST(WindowsSetLine, IsQuotedWithEveryPercentDoubled) {
  struct Case {
    const char* name;
    std::string variable, value;
    std::string line;
  } const cases[] = {
      {"plain", "MYVAR", "00034", "SET \"MYVAR=00034\""},
      {"an empty value", "X", "", "SET \"X=\""},
      {"percent in name and value", "%P%", "50%", "SET \"%%P%%=50%%\""},
      {"the specials as they are", "X", "&|<>^()!=;,", "SET \"X=&|<>^()!=;,\""},
      {"blanks at both ends", "X", "  a  ", "SET \"X=  a  \""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Str(ComposeSetLine(View(c.variable), View(c.value)).plain), c.line) << c.name;
  }
}

// Delayed expansion reads a SET without "!" as it reads it without, so a
// value without "!" needs no second form, whatever "^" or "%" it holds.
TEST(WindowsSetLine, HasADelayedFormOnlyWithAnExclamationMark) {
  EXPECT_EQ(Str(ComposeSetLine("X", "a^b%c&d").delayed), "");
  EXPECT_EQ(Str(ComposeSetLine("X", "Hello!").delayed), "SET \"X=Hello^!\"");
  EXPECT_EQ(Str(ComposeSetLine("A!", "^").delayed), "SET \"A^!=^^\"");
  EXPECT_EQ(Str(ComposeSetLine("X", "%!%").delayed), "SET \"X=%%^!%%\"");
}

// The SET that runs with delayed expansion on, after "%%" has become "%",
// gives its token to the delayed phase; what comes out must be the
// assignment itself.
TEST(WindowsSetLine, DelayedExpansionReadsTheDelayedFormAsTheValue) {
  const char* const values[] = {"!",   "a!b", "Hello!", "^!",     "!^",      "!!",
                                "^^!", "!a!", "%!%",    "50%! &", "  !x^  ", "!PATH!"};
  for (const char* value : values) {
    const SetLine line = ComposeSetLine("NAME!", View(value));
    ASSERT_FALSE(line.delayed.Empty()) << value;
    std::string token = Str(line.delayed).substr(4);  // after "SET "
    for (std::size_t at = 0; (at = token.find("%%", at)) != std::string::npos; ++at) {
      token.erase(at, 1);
    }
    EXPECT_EQ(DelayedExpansion(token), "\"NAME!=" + std::string(value) + "\"") << value;
  }
}

}  // namespace
}  // namespace tamrik
