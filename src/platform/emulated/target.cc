// The target hooks that every emulated target answers alike: the command
// line, as the target's start-up put it into the run state (runtime.h).
#include "platform/common/target.h"
#include "platform/emulated/runtime.h"

namespace tamrik::platform::target {

using emulated::Emulated;

TextView CommandTail() {
  return Emulated().command_tail;
}

Text ProgramPath() {
  return Emulated().program_path;
}

Text RefusedCharacter() {
  return Emulated().refused_character;
}

Text UsableCharacters() {
  return Emulated().usable_characters;
}

bool LongOptions() {
  return true;
}

}  // namespace tamrik::platform::target
