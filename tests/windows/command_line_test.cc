// The Windows program's start-up texts: the command tail after the
// program's own name, the conversion into the console's code page that
// refuses what the code page lacks instead of guessing, and the environment
// as DOS keeps it.
#include "platform/windows/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tamrik::windows {
namespace {

TEST(WindowsCommandLine, TailFollowsTheProgramsOwnName) {
  struct Case {
    const char* name;
    std::wstring command_line;
    std::wstring tail;
  } const cases[] = {
      {"a plain name", L"tamrik.exe /v1 /nA", L" /v1 /nA"},
      {"a quoted name with blanks", L"\"C:\\Program Files\\tamrik.exe\" /v1", L" /v1"},
      {"a switch right after the closing quote", L"\"C:\\a b\\tamrik.exe\"/v1", L"/v1"},
      {"a tab after the name", L"tamrik\t/v1", L"\t/v1"},
      {"blanks are kept as they are", L"tamrik   /v1  ", L"   /v1  "},
      {"quotes after the name belong to the tail", L"tamrik \"/va b\"", L" \"/va b\""},
      {"no parameters", L"tamrik.exe", L""},
      {"a quote that never closes", L"\"tamrik.exe /v1", L""},
      // As a DOS batch file often writes it: the first switch ends the name.
      {"a switch right after the name", L"tamrik/vX /nP", L"/vX /nP"},
      {"a switch right after a path", L"C:\\TOOLS\\tamrik.exe/v1", L"/v1"},
      {"a / inside quotes is the name's", L"\"C:/a b/tamrik.exe\" /v1", L" /v1"},
      {"the name goes on after a closing quote", L"\"C:\\a b\"\\tamrik.exe /v1", L" /v1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::wstring(TailAfterProgramName(c.command_line)), c.tail) << c.name;
  }
}

TEST(WindowsCommandLine, ConvertsIntoTheCodePageOrNamesWhatItLacks) {
  struct Case {
    const char* name;
    unsigned code_page;
    std::wstring wide;
    bool converts;
    std::string text;  // all of it, or what came before the refused character
    std::string refused;
  } const cases[] = {
      {"ASCII", 437, L"/vA1 /nX", true, "/vA1 /nX", ""},
      {"an accented letter of code page 437", 437, L"/v\u00E9", true, "/v\x82", ""},
      {"the shade that frames DEBUG.TXT", 437, L"\u2591", true, "\xB0", ""},
      {"the euro sign, which 437 lacks", 437, L"/vab\u20AC", false, "/vab", "U+20AC"},
      // A best-fit guess would give "a": the value would not be what was typed.
      {"a with macron is not turned into a", 437, L"/v\u0101", false, "/v", "U+0101"},
      {"a character beyond 16 bits", 437, L"/v\U0001F600x", false, "/v", "U+1F600"},
      {"the first refused character counts", 437, L"\u20AC\u0101", false, "", "U+20AC"},
      {"another OEM code page", 850, L"\u00D8", true, "\x9D", ""},
      {"437 lacks what 850 has", 437, L"\u00D8", false, "", "U+00D8"},
      // The program counts a character as one byte: with a code page of
      // several bytes a character, only ASCII is taken.
      {"UTF-8 takes ASCII", 65001, L"/v~a!", true, "/v~a!", ""},
      {"UTF-8 refuses an accented letter", 65001, L"/v\u00E9", false, "/v", "U+00E9"},
      {"UTF-8 names a whole pair", 65001, L"a\U0001F600", false, "a", "U+1F600"},
      {"Shift JIS refuses a kana", 932, L"x\u30A2", false, "x", "U+30A2"},
  };
  for (const Case& c : cases) {
    std::string text = "garbage";
    std::string refused;
    EXPECT_EQ(ToCodePage(c.wide, c.code_page, text, refused), c.converts) << c.name;
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_EQ(refused, c.refused) << c.name;
  }
}

// The refusal names the code page in use, and says when only ASCII is left.
TEST(WindowsCommandLine, UsableCharactersNameTheCodePage) {
  EXPECT_EQ(UsableCharacters(437), "Only characters of code page 437 can be used");
  EXPECT_EQ(UsableCharacters(850), "Only characters of code page 850 can be used");
  EXPECT_EQ(UsableCharacters(866), "Only characters of code page 866 can be used");
  EXPECT_EQ(UsableCharacters(65001), "Only ASCII characters can be used with code page 65001");
  EXPECT_EQ(UsableCharacters(936), "Only ASCII characters can be used with code page 936");
}

TEST(WindowsCommandLine, FileNamesGoBackIntoUtf16) {
  EXPECT_EQ(FromCodePage("C:\\caf\x82\\SETVAR.BAT", 437), L"C:\\caf\u00E9\\SETVAR.BAT");
  EXPECT_EQ(FromCodePage("\x9D", 850), L"\u00D8");
  EXPECT_EQ(FromCodePage("", 437), L"");
}

TEST(WindowsCommandLine, EnvironmentNamesAreUpperCasedLikeDosSet) {
  const wchar_t block[] =
      L"NullDir=1\0Path=C:\\bin;c:\\tools\0=C:=C:\\work\0caf\u00E9=Caf\u00E9\0"
      L"euro=\u20AC5\0";
  const std::vector<std::string> expected = {
      "NULLDIR=1",
      "PATH=C:\\bin;c:\\tools",
      // cmd.exe's own entries start with "=", which is not the name's end.
      "=C:=C:\\work",
      // Only a to z change, as DOS's SET does it; values stay as they are.
      "CAF\x82=Caf\x82",
      // A value with a character the code page lacks is still there.
      "EURO=?5",
  };
  EXPECT_EQ(DosEnvironment(block, 437), expected);
}

}  // namespace
}  // namespace tamrik::windows
