// The packer of the DOS programs: its code must give back every image
// exactly, and it must refuse what the unpacker cannot start. The unpacker
// itself runs in every DOSBox test, since every DOS program is packed.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pack.h"

namespace tamrik::dospack {
namespace {

Bytes Pseudorandom(std::size_t size, std::uint32_t seed) {
  Bytes bytes(size);
  for (std::uint8_t& byte : bytes) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<std::uint8_t>(seed >> 16);
  }
  return bytes;
}

Bytes Repeated(const std::string& text, std::size_t times) {
  Bytes bytes;
  for (std::size_t i = 0; i < times; ++i) bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

// A block, something else, then the block again: a match from exactly
// `distance` bytes back, across the 256-byte steps of the offset's code.
Bytes FarRepeat(std::size_t distance) {
  const Bytes block = Pseudorandom(64, 7);
  Bytes bytes = block;
  const Bytes filler = Pseudorandom(distance - block.size(), 11);
  bytes.insert(bytes.end(), filler.begin(), filler.end());
  bytes.insert(bytes.end(), block.begin(), block.end());
  return bytes;
}

Bytes ReadBuilt(const std::string& path) {
  std::ifstream in(std::string(TAMRIK_DOS_DIR) + "/" + path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes Unpacked(const char* name) {
  return ReadBuilt(std::string("unpacked/") + name);
}

// The assembled unpacker, whose parameter block dospack fills in.
Bytes Stub() {
  return ReadBuilt("unpack.bin");
}

TEST(Dospack, CodeGivesBackEveryImage) {
  struct Row {
    const char* name;
    Bytes data;
  };
  const std::vector<Row> rows = {
      {"empty", {}},
      {"one byte", {0x42}},
      {"two equal bytes", {0, 0}},
      {"a long run", Bytes(20000, 0)},
      {"text", Repeated("SET MYVAR=00034\r\n", 300)},
      {"noise", Pseudorandom(5000, 1)},
      {"offset 256", FarRepeat(256)},
      {"offset 257", FarRepeat(257)},
      {"offset 40000", FarRepeat(40000)},
      {"offset 65535", FarRepeat(65535)},
      {"TAMRIK.EXE", CallsToTargets(Unpacked("TAMRIK.EXE"))},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Bytes code = Compress(row.data);
    EXPECT_EQ(Decompress(code, row.data.size()), row.data);
    // The unpacker reads every byte of the code and not one more.
    if (!code.empty()) {
      EXPECT_THROW(Decompress(Bytes(code.begin(), code.end() - 1), row.data.size()),
                   std::runtime_error);
    }
  }
}

TEST(Dospack, CallDisplacementsBecomeTargetsAndBack) {
  struct Row {
    const char* name;
    Bytes image;
    Bytes targets;
  };
  const std::vector<Row> rows = {
      // A call at 100h to 106h (displacement 0) and one at 106h back to 100h (-12).
      {"forward and back",
       {0x66, 0xE8, 0, 0, 0, 0, 0x66, 0xE8, 0xF4, 0xFF, 0xFF, 0xFF},
       {0x66, 0xE8, 0x06, 0x01, 0, 0, 0x66, 0xE8, 0x00, 0x01, 0, 0}},
      // The four bytes after a pair are not searched for another pair.
      {"pair inside a displacement",
       {0x66, 0xE8, 0x66, 0xE8, 0, 0, 0x90},
       {0x66, 0xE8, 0x6C, 0xE9, 0, 0, 0x90}},
      // A pair whose displacement would run past the end stays as it is.
      {"cut off at the end", {0x90, 0x66, 0xE8, 1, 2, 3}, {0x90, 0x66, 0xE8, 1, 2, 3}},
      {"no calls", {0xE8, 0x66, 0x90}, {0xE8, 0x66, 0x90}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CallsToTargets(row.image), row.targets);
    EXPECT_EQ(TargetsToCalls(row.targets), row.image);
  }
  const Bytes program = Unpacked("TAMRIK.EXE");
  EXPECT_EQ(TargetsToCalls(CallsToTargets(program)), program);
}

TEST(Dospack, PackedProgramIsSmallerAndAsksForItsMemory) {
  const Bytes stub = Stub();
  const Bytes program = Unpacked("TAMRIK.EXE");
  ASSERT_GT(program.size(), 1000u);
  const Bytes packed = PackExecutable(stub, program);
  const auto word = [](const Bytes& bytes, std::size_t at) -> std::size_t {
    return bytes[at] | static_cast<std::size_t>(bytes[at + 1]) << 8;
  };
  EXPECT_LT(packed.size(), program.size() * 3 / 4);
  // The unpacked program must get at least the memory it asked for: load
  // module (from offset 100h, in paragraphs) plus its extra paragraphs.
  const auto memory_end = [&word](const Bytes& exe) {
    const std::size_t size = (word(exe, 4) - 1) * 512 + (word(exe, 2) != 0 ? word(exe, 2) : 512);
    return 0x100 + (size - word(exe, 8) * 16 + 15) / 16 * 16 + word(exe, 10) * 16;
  };
  EXPECT_GE(memory_end(packed), memory_end(program));
  EXPECT_EQ(word(packed, 16), memory_end(packed));  // SP at the top
  EXPECT_EQ(word(packed, 20), 0x100);               // IP at the stub
  EXPECT_EQ(word(packed, 14), 0xFFF0);              // SS = CS = the PSP
  EXPECT_EQ(word(packed, 22), 0xFFF0);
}

TEST(Dospack, RefusesWhatTheStubCannotStart) {
  const Bytes stub = Stub();
  const Bytes program = Unpacked("TAMRIK.EXE");
  ASSERT_GT(program.size(), 32u);
  const auto with = [&program](std::size_t at, std::uint8_t value) {
    Bytes changed = program;
    changed[at] = value;
    return changed;
  };
  EXPECT_THROW(PackExecutable(stub, with(0, 'X')), PackError);       // no MZ
  EXPECT_THROW(PackExecutable(stub, with(6, 1)), PackError);         // a relocation
  EXPECT_THROW(PackExecutable(stub, with(22, 0)), PackError);        // CS elsewhere
  EXPECT_THROW(PackExecutable(stub, with(11, 0x0F)), PackError);     // more than 64 KiB
  EXPECT_THROW(PackExecutable(Bytes(4, 0x90), program), PackError);  // no parameter block
  Bytes other_stub = stub;
  ++other_stub[12];
  EXPECT_THROW(PackExecutable(other_stub, program), PackError);  // other contexts
}

}  // namespace
}  // namespace tamrik::dospack
