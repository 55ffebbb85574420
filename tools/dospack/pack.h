// Packs a tiny-model DOS executable into a smaller one that unpacks itself
// when DOS starts it. The program's image is compressed with an LZ77 code of
// our own; a small stub (src/platform/dos/unpack.S) goes in front of it,
// moves itself and the compressed data to the top of the program's memory,
// unpacks the image to offset 100h and jumps to the program's entry.
//
// The code is a stream of bytes with flag and number bits interleaved: bits
// are taken from a byte of the stream, most significant first, and a new byte
// is taken from the stream whenever the last one is used up.
//   literal:  bit 0, then the byte itself
//   match:    bit 1, gamma((offset - 1) / 256 + 1), the byte (offset - 1) % 256,
//             gamma(length - 1); it copies `length` (2 or more) bytes from
//             `offset` bytes back, overlapping copies included
// gamma(v), v >= 1, writes the bits of v below its leading 1, from the high
// one down, each after a 0, and then a 1.
// There is no end mark: the unpacker stops when the image is complete.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace tamrik::dospack {

using Bytes = std::vector<std::uint8_t>;

// The shortest code of `data` that this format allows for the matches it
// finds (an optimal parse over the candidate matches).
Bytes Compress(const Bytes& data);
// The reference unpacker: what the stub does, for tests. Throws on a code
// that reads past its end or refers to bytes before the start.
Bytes Decompress(const Bytes& code, std::size_t size);

class PackError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Packs an MZ executable whose CS and SS are the PSP's segment (relative
// FFF0h), the layout of dos.ld, with the assembled stub. Throws PackError for
// any other kind of file or when the result would not fit into 64 KiB.
Bytes PackExecutable(const Bytes& stub, const Bytes& executable);

}  // namespace tamrik::dospack
