// BENCH.EXE, the DOS side of benchmarks/dos_run.sh:
//   BENCH file n program [parameters...]
// starts the program n times through DOS (int 21h function 4Bh) with the
// parameters as its command tail and writes "n ticks" to the file: the BIOS
// timer ticks (18.2 a second, 0040:006C) that the n runs took. The ticks
// count the emulated machine's time, so the host's load does not show in
// them. Exit code 0, or 1 when a start failed or the parameters were wrong.
#include <cstdint>

#include "../tests/support/dos_words.h"
#include "platform/command_line.h"
#include "platform/entry.h"
#include "platform/machine.h"
#include "platform/program_end.h"
#include "platform/text_file.h"
#include "text/text_utilities.h"

// Kept through the child's run: a DOS that hands back few registers after
// function 4Bh still leaves the code segment, through which these are read.
extern "C" {
[[gnu::used]] std::uint32_t bench_stack;
[[gnu::used]] volatile std::uint16_t bench_failed;
}

namespace tamrik {

namespace {

using namespace platform;

struct [[gnu::packed]] ExecBlock {
  std::uint16_t environment = 0;  // 0: a copy of ours
  std::uint16_t tail_offset, tail_segment;
  std::uint16_t fcb1_offset, fcb1_segment;
  std::uint16_t fcb2_offset, fcb2_segment;
};

std::uint16_t Segment() {
  std::uint16_t segment;
  asm("mov %%cs, %0" : "=r"(segment));
  return segment;
}

std::uint16_t Offset(const void* pointer) {
  return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

// Runs the program at `path` (zero-terminated); false when DOS could not.
bool Exec(const char* path, const ExecBlock& block) {
  asm volatile(
      "pushal\n\t"
      "pushw %%ds\n\t"
      "pushw %%es\n\t"
      "movl %%esp, %%cs:bench_stack\n\t"
      "mov $0x4B00, %%ax\n\t"
      "int $0x21\n\t"
      "sbb %%ax, %%ax\n\t"
      "mov %%ax, %%cs:bench_failed\n\t"
      "mov %%cs, %%ax\n\t"
      "mov %%ax, %%ss\n\t"
      "movl %%cs:bench_stack, %%esp\n\t"
      "popw %%es\n\t"
      "popw %%ds\n\t"
      "popal\n\t"
      "cld"
      :
      : "d"(Offset(path)), "b"(Offset(&block))
      : "memory", "cc");
  return bench_failed == 0;
}

std::uint16_t Ticks() {
  return PeekWord(kBiosDataSegment, kBdaTimerTicks);
}

unsigned ParseNumber(TextView text) {
  unsigned value = 0;
  for (unsigned i = 0; i < text.Length(); ++i)
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  return value;
}

char path[81];
char tail[128];
// Blank file control blocks for the child's PSP.
char fcb[2][16];

}  // namespace

void ProgramEntry() {
  const unsigned runs = ParseNumber(testing::DosWord(2));
  const Text program = testing::DosWord(3);
  if (testing::DosWordCount() < 3 || runs == 0) Halt(1);
  for (unsigned i = 0; i < program.Length(); ++i) path[i] = program[i];
  path[program.Length()] = '\0';

  Text parameters;
  for (std::uint8_t i = 4; i <= testing::DosWordCount(); ++i)
    parameters += " " + testing::DosWord(i);
  tail[0] = static_cast<char>(parameters.Length());
  for (unsigned i = 0; i < parameters.Length(); ++i) tail[i + 1] = parameters[i];
  tail[parameters.Length() + 1] = '\r';
  for (auto& block : fcb) {
    for (char& c : block) c = ' ';
    block[0] = 0;
  }

  const std::uint16_t segment = Segment();
  ExecBlock block;
  block.tail_offset = Offset(tail);
  block.tail_segment = segment;
  block.fcb1_offset = Offset(fcb[0]);
  block.fcb1_segment = segment;
  block.fcb2_offset = Offset(fcb[1]);
  block.fcb2_segment = segment;

  // Start on a tick's edge, so that only the end is off by part of a tick.
  const std::uint16_t before = Ticks();
  while (Ticks() == before) {
  }
  const std::uint16_t start = Ticks();
  for (unsigned i = 0; i < runs; ++i) {
    if (!Exec(path, block)) Halt(1);
  }
  const auto ticks = static_cast<std::uint16_t>(Ticks() - start);

  TextFile file;
  Bind(file, testing::DosWord(1));
  Create(file);
  Write(file, IntToText(static_cast<std::int32_t>(runs)) + " " + IntToText(ticks));
  WriteLineEnd(file);
  Close(file);
  Halt(0);
}

}  // namespace tamrik
