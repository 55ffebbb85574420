// The SET line that the Windows program composes for cmd.exe: the
// assignment in quotes, "%" doubled, cmd.exe's specials as they are.
#include <gtest/gtest.h>

#include <string>

#include "driver/batch_file.h"
#include "support/text_helpers.h"

namespace tamrik {
namespace {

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
    EXPECT_EQ(Str(ComposeSetLine(View(c.variable), View(c.value))), c.line) << c.name;
  }
}

}  // namespace
}  // namespace tamrik
