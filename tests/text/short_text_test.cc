// Truncation rules of the fixed-capacity text: storing and joining keep the
// first characters that fit, and nothing is ever written past the capacity.
#include "text/short_text.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "support/text_helpers.h"

namespace tamrik {
namespace {

// A text followed by a canary, so a write past the capacity shows.
template <unsigned N>
struct Guarded {
  ShortText<N> text;
  char canary[8] = {'C', 'A', 'N', 'A', 'R', 'Y', '!', '!'};
  bool CanaryIntact() const { return std::string(canary, 8) == "CANARY!!"; }
};

TEST(ShortText, StoringKeepsTheFirstCharactersThatFit) {
  Guarded<1> one;
  one.text = "XYZ";
  EXPECT_EQ(Str(one.text), "X");
  EXPECT_TRUE(one.CanaryIntact());

  Guarded<5> five;
  five.text = "ABCDEFGH";
  EXPECT_EQ(Str(five.text), "ABCDE");
  five.text = "AB";
  EXPECT_EQ(Str(five.text), "AB");
  EXPECT_TRUE(five.CanaryIntact());
}

TEST(ShortText, CapacityTwoFiftyFiveHoldsTheWholeRange) {
  const std::string long_text(300, 'q');
  Guarded<255> full;
  full.text = View(long_text);
  EXPECT_EQ(full.text.Length(), 255u);
  EXPECT_EQ(Str(full.text), std::string(255, 'q'));
  full.text += "more";
  full.text += '!';
  EXPECT_EQ(full.text.Length(), 255u);
  EXPECT_TRUE(full.CanaryIntact());
}

TEST(ShortText, JoiningCutsAtTwoFiftyFiveAndStoringCutsToTheTarget) {
  ShortText<200> left;
  for (int i = 0; i < 200; ++i) left += 'a';
  ShortText<100> right;
  for (int i = 0; i < 100; ++i) right += 'b';

  const Text joined = left + right;
  EXPECT_EQ(Str(joined), std::string(200, 'a') + std::string(55, 'b'));

  Guarded<80> stored;
  stored.text = ShortText<40>("C:\\TOOLS\\") + "SETVAR.BAT";
  EXPECT_EQ(Str(stored.text), "C:\\TOOLS\\SETVAR.BAT");
  stored.text = left + "tail";
  EXPECT_EQ(Str(stored.text), std::string(80, 'a'));
  EXPECT_TRUE(stored.CanaryIntact());
}

TEST(ShortText, ChainedJoinsAppendToTheirOwnResultAndLeaveNamedTextsAlone) {
  const Text name = "NAME";
  Text kept = "KEPT";
  const std::string chained = Str("SET " + name + '=' + kept + " " + OneChar('x') + "!");
  EXPECT_EQ(chained, "SET NAME=KEPT x!");
  EXPECT_EQ(Str(kept + "!"), "KEPT!");
  EXPECT_EQ(Str(kept), "KEPT");  // a named text on the left is copied, not appended to
  // A chain keeps cutting at 255 however long it grows.
  const std::string long_part(200, 'z');
  EXPECT_EQ(Str("a" + View(long_part) + View(long_part) + "b"),
            "a" + long_part + std::string(54, 'z'));
}

// The two ways a chain may be kept (short_text.h): copied into a text of its
// own, or used up within the statement that made it. The copy must still
// hold the chain once the statement that made it has ended and another
// chain has been built over the same stack.
TEST(ShortText, AChainIsKeptByValueOrUsedWithinItsStatement) {
  const Text name = "NAME";
  const Text copied = "SET " + name + '=' + "1";
  const auto deduced = "SET " + name + '=' + "2";  // auto drops the reference: a Text
  static_assert(std::is_same_v<decltype(deduced), const Text>);
  const Text other = "ECHO " + name + '=' + "3";
  EXPECT_EQ(Str(copied), "SET NAME=1");
  EXPECT_EQ(Str(deduced), "SET NAME=2");
  EXPECT_EQ(Str(other), "ECHO NAME=3");
  const auto length_of = [](TextView text) { return text.Length(); };
  EXPECT_EQ(length_of("SET " + name + '=' + "45"), 11u);
}

TEST(ShortText, StoringBetweenCapacitiesAndSelfAssignmentFromAView) {
  ShortText<21> name = ShortText<80>("ABCDEFGHIJKLMNOPQRSTUVWXY");  // 25 characters
  EXPECT_EQ(Str(name), "ABCDEFGHIJKLMNOPQRSTU");
  // Storing a part of a text into the same text reads before it writes.
  name = name.View().From(3).First(4);
  EXPECT_EQ(Str(name), "DEFG");
}

TEST(TextView, FindsTextsAndCharacters) {
  const TextView text = "/vA/nB";
  EXPECT_EQ(text.Find("/n"), 3);
  EXPECT_EQ(text.Find("/x"), -1);
  EXPECT_EQ(text.Find('A'), 2);
  EXPECT_EQ(text.Find(""), 0);
  EXPECT_EQ(TextView("a").Find("ab"), -1);
  // A start that matches only in part is passed over; the last place counts.
  EXPECT_EQ(TextView("/v/v/n").Find("/v/n"), 2);
  EXPECT_EQ(TextView("//n").Find("/n"), 1);
  EXPECT_EQ(text.Find("nB"), 4);
  EXPECT_EQ(text.Find("nBx"), -1);
  EXPECT_TRUE(text.From(10).Empty());
  EXPECT_EQ(Str(text.First(99)), "/vA/nB");
}

}  // namespace
}  // namespace tamrik
