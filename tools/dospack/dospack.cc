// dospack STUB INPUT OUTPUT: packs the tiny-model DOS executable INPUT with
// the unpacker STUB into OUTPUT (see pack.h), and says how large both are.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "pack.h"

namespace {

using tamrik::dospack::Bytes;

Bytes ReadFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) throw tamrik::dospack::PackError(std::string("cannot read ") + name);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: dospack STUB INPUT OUTPUT\n");
    return 2;
  }
  try {
    const Bytes program = ReadFile(argv[2]);
    const Bytes packed = tamrik::dospack::PackExecutable(ReadFile(argv[1]), program);
    std::ofstream out(argv[3], std::ios::binary);
    out.write(reinterpret_cast<const char*>(packed.data()),
              static_cast<std::streamsize>(packed.size()));
    if (!out.flush()) throw tamrik::dospack::PackError(std::string("cannot write ") + argv[3]);
    std::printf("%s: %zu bytes (%zu before packing)\n", argv[3], packed.size(), program.size());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "dospack: %s\n", error.what());
    return 1;
  }
  return 0;
}
