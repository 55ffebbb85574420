// The words of a DOS helper program's command tail (PROBE.EXE, BENCH.EXE),
// split by the same rule as TAMRIK's switches (JoinParams) and then taken
// apart at the single blanks that it leaves. Word 0 is the program's path;
// one past the last word is empty. Freestanding, for the 16-bit build.
#pragma once

#include <cstdint>

#include "driver/switch_reader.h"
#include "platform/command_line.h"
#include "text/short_text.h"

namespace tamrik::testing {

inline Text DosWord(unsigned index) {
  if (index == 0) return platform::ProgramPath();
  const Text joined = JoinParams(platform::RawCommandTail());
  TextView rest = joined.View();
  for (unsigned number = 1; !rest.Empty(); ++number) {
    const int space = rest.Find(' ');
    const TextView word = space < 0 ? rest : rest.First(static_cast<unsigned>(space));
    if (number == index) return word;
    rest = space < 0 ? TextView() : rest.From(static_cast<unsigned>(space) + 1);
  }
  return Text();
}

inline std::uint8_t DosWordCount() {
  std::uint8_t count = 0;
  while (!DosWord(count + 1u).Empty()) ++count;
  return count;
}

}  // namespace tamrik::testing
