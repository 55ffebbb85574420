// The target hooks that every emulated target answers alike: the command
// line, as the target's start-up put it into the run state (runtime.h).
#include "platform/common/target.h"
#include "platform/emulated/runtime.h"
#include "platform/environment.h"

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

TailFault CommandTailFault() {
  return Emulated().tail_fault;
}

Text UsableCharacters() {
  return Emulated().usable_characters;
}

bool LongOptions() {
  return true;
}

}  // namespace tamrik::platform::target

namespace tamrik::platform {

// The host's shells and cmd.exe grow their environments as needed.
EnvironmentRoom RoomForVariable(TextView, TextView) {
  return {};
}

}  // namespace tamrik::platform
