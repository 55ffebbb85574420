// Packs a tiny-model DOS executable into a smaller one that unpacks itself
// when DOS starts it. A small stub (src/platform/dos/unpack.S) goes in front
// of the compressed image; it moves itself and the compressed data to the top
// of the program's memory, unpacks the image to offset 100h, turns the call
// targets back into relative ones and jumps to the program's entry.
//
// Calls first: the 16-bit code that g++ -m16 makes calls with 66h E8h and a
// 32-bit displacement. Every such pair (scanned from the start, skipping the
// four bytes after a pair that was found, and only where the four bytes still
// lie in the image) has its displacement replaced by the call's target, the
// address of the next instruction plus the displacement, with the image
// loaded at 100h. Calls of one routine then read alike wherever they stand,
// which the compression below finds as repeats.
//
// The compressed code is LZ77 with every decision and every bit of a number
// coded by an adaptive binary range coder. Each context holds an 11-bit
// probability that the next bit is 0, starting at one half; after a 0 it moves
// 1/32 of the way up to 2048, after a 1 it loses 1/32 of itself. The coder
// keeps a 32-bit range and a 32-bit code: before each bit, while the range is
// below 2^24 both shift left by 8 and the next byte of the stream goes into
// the code's low byte; the bit is 0 when code < (range >> 11) * probability.
// The stream's first four bytes are the code's initial value, least
// significant byte first (so that the stub loads them with one instruction);
// the range starts at FFFFFFFFh.
//
// The image is a sequence of these tokens; the contexts are numbered as in
// pack.cc, and "after a match" means after a match or a repeat:
//   literal: is-match bit 0 (context by whether the last token was a match),
//            then the byte's 8 bits from the top, each in the context of the
//            bits above it (a binary tree of 255 contexts)
//   match:   is-match 1, is-repeat 0 (context as for is-match), then
//            gamma((offset - 1) / 256 + 1), (offset - 1) % 256 through a
//            tree like a literal's, and gamma(length - 1); it copies
//            `length` (2 or more) bytes from `offset` bytes back, overlapping
//            copies included, and the offset becomes the repeat offset
//   repeat:  is-match 1, is-repeat 1, gamma(length): a match of `length` (1 or
//            more) bytes from the repeat offset
// gamma(v), v >= 1, codes the bits of v below its leading 1, from the high one
// down, each after a 0, and then a 1; step k (from 0) codes its 0 or final 1
// in context 2k and its bit of v in context 2k + 1 of the number's contexts.
// There is no end mark: the unpacker stops when the image is complete.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace tamrik::dospack {

using Bytes = std::vector<std::uint8_t>;

// The image with every call's displacement turned into its target, and back
// (see above); both keep the size.
Bytes CallsToTargets(const Bytes& image);
Bytes TargetsToCalls(const Bytes& image);

// A short code of `data` in this format: the parse is chosen by the bit costs
// that the previous round of coding measured, over a few rounds.
Bytes Compress(const Bytes& data);
// The reference unpacker: what the stub does, for tests. Throws on a code
// that ends before the image is complete or refers to bytes before the start.
Bytes Decompress(const Bytes& code, std::size_t size);

class PackError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Packs an MZ executable whose CS and SS are the PSP's segment (relative
// FFF0h), the layout of dos.ld, with the assembled stub. Throws PackError for
// any other kind of file or when the result would not fit into 64 KiB.
Bytes PackExecutable(const Bytes& stub, const Bytes& executable);

}  // namespace tamrik::dospack
