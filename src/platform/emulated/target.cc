// The target hooks that every emulated target answers alike: the command
// line and the environment, as the target's start-up put them into the run
// state (runtime.h).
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

bool EnvironmentEntry(unsigned index, Text& entry) {
  const auto& environment = Emulated().environment;
  if (index >= environment.size()) return false;
  const std::string& text = environment[index];
  entry = TextView(text.data(), static_cast<unsigned>(text.size()));
  return true;
}

}  // namespace tamrik::platform::target
