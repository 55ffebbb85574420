// The command line as every target's start-up recorded it.
#include "platform/command_line.h"

#include "platform/common/target.h"

namespace tamrik::platform {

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

Text ProgramPath() {
  return target::ProgramPath();
}

}  // namespace tamrik::platform
