// The room that a DOS shell's environment block leaves for a SET, reckoned
// from a block laid out in the emulated PC's memory as a shell leaves it.
#include "platform/dos_shell/environment_room.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/emulated/emulated_pc.h"
#include "support/emulated_run.h"
#include "support/text_helpers.h"

namespace tamrik::platform {
namespace {

using namespace std::string_literals;

constexpr std::uint16_t kSegment = 0x3000;

// Each block is its bytes, zero-filled to `size`. `needed` counts the entry
// ("NAME=value" and its zero) and what the strictest shell keeps past the
// block: 4 bytes for DOSBox, or FreeCOM's word, counted strings and one spare
// byte when that is more.
TEST(EnvironmentRoom, KeepsWhatTheStrictestShellKeepsPastTheBlock) {
  struct Case {
    const char* name;
    std::string bytes;
    unsigned size;
    const char* variable;
    const char* value;
    unsigned free, needed;  // both 0: no check
  };
  const Case cases[] = {
      {"as DOSBox leaves it, no strings", "A=1\0\0"s, 32, "Z", "YY", 27, 5 + 4},
      {"the word and the shell's path", "A=1\0\0\1\0C:\\COMMAND.COM\0"s, 48, "Z", "YY", 43,
       5 + 2 + 15 + 1},
      {"two counted strings", "A=1\0\0\2\0AB\0CD\0"s, 32, "Z", "YY", 27, 5 + 2 + 6 + 1},
      {"a count whose strings run past the block", "A=1\0\0\1\0XXXXXXXXXXXX"s, 19, "Z", "Y", 14,
       4 + 4},
      {"leftover text read as a count", "A=1\0\0XYZ"s, 32, "Z", "YY", 27, 5 + 4},
      {"the old entry gives its bytes back", "Z=OLD\0\0"s, 16, "Z", "NEW", 9 + 6, 6 + 4},
      {"a longer name is another variable", "ZZ=1\0\0"s, 16, "Z", "1", 10, 4 + 4},
      {"removing a variable that is set", "Z=1\0\0"s, 16, "Z", "", 11 + 4, 3 + 4},
      {"removing a variable that is not set", "A=1\0\0"s, 16, "Z", "", 0, 0},
      {"entries that run to the end", "A=123456789ABCDE"s, 16, "Z", "1", 0, 0},
  };
  for (const Case& c : cases) {
    const host::RunResult run = host::RunOnEmulatedPc({}, [&c] {
      for (unsigned i = 0; i < c.size; ++i) {
        const char byte = i < c.bytes.size() ? c.bytes[i] : '\0';
        emulated::StoreByte(emulated::Pc(), kSegment, static_cast<std::uint16_t>(i),
                            static_cast<std::uint8_t>(byte));
      }
      const EnvironmentRoom room =
          RoomInShellBlock(kSegment, c.size, View(c.variable), View(c.value));
      EXPECT_EQ(room.free, c.free) << c.name;
      EXPECT_EQ(room.needed, c.needed) << c.name;
    });
    EXPECT_EQ(run.exit_code, 0) << c.name;
  }
}

}  // namespace
}  // namespace tamrik::platform
