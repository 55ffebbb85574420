// The command line of every emulated target, as the target's start-up put it
// into the run state (runtime.h).
#include "platform/command_line.h"

#include "platform/emulated/runtime.h"

namespace tamrik::platform {

using emulated::Emulated;

TextView RawCommandTail() {
  return Emulated().raw_tail;
}

Text ProgramPath() {
  return Emulated().program_path;
}

Text RefusedCharacter() {
  return Emulated().refused_character;
}

TailFault CommandTailFault() {
  return Emulated().tail_fault;
}

Text UsableCharacters() {
  return Emulated().usable_characters;
}

bool AnswersLongOptions() {
  return true;
}

}  // namespace tamrik::platform
