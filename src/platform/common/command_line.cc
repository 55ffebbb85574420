// Parameters split from the command tail by the DOS rule, shared by every target.
#include "platform/command_line.h"

#include "platform/common/target.h"
#include "text/text_utilities.h"

namespace tamrik::platform {

namespace {

// Finds parameter `index` (from 1); false when there are fewer parameters.
bool FindParam(std::uint8_t index, TextView& param) {
  const TextView tail = target::CommandTail();
  unsigned at = 0;
  for (unsigned number = 1;; ++number) {
    while (at < tail.Length() && IsWordSeparator(tail[at])) ++at;
    if (at == tail.Length()) return false;
    unsigned end = at;
    while (end < tail.Length() && !IsWordSeparator(tail[end])) ++end;
    if (number == index) {
      param = tail.From(at).First(end - at);
      return true;
    }
    at = end;
  }
}

}  // namespace

std::uint8_t ParamCount() {
  std::uint8_t count = 0;
  TextView ignored;
  while (count < 255 && FindParam(static_cast<std::uint8_t>(count + 1), ignored)) ++count;
  return count;
}

TextView RawCommandTail() {
  return target::CommandTail();
}

Text RefusedCharacter() {
  return target::RefusedCharacter();
}

TailFault CommandTailFault() {
  return target::CommandTailFault();
}

Text UsableCharacters() {
  return target::UsableCharacters();
}

bool AnswersLongOptions() {
  return target::LongOptions();
}

Text ParamStr(std::uint8_t index) {
  if (index == 0) return target::ProgramPath();
  TextView param;
  return FindParam(index, param) ? Text(param) : Text();
}

}  // namespace tamrik::platform
