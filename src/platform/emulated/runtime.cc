#include "platform/emulated/runtime.h"

#include <cstdint>
#include <cstdio>

namespace tamrik::emulated {

RunState& Emulated() {
  static RunState state;
  return state;
}

PcState& StartProgramPc(const PcSetup& setup) {
  alignas(PcState) static unsigned char storage[sizeof(PcState)];
  PcState& pc = *reinterpret_cast<PcState*>(storage);
  ResetPc(pc, setup);
  AttachPc(&pc);
  StartConsole();
  return pc;
}

bool RunStateEnvironmentEntry(unsigned index, Text& entry) {
  const auto& environment = Emulated().environment;
  if (index >= environment.size()) return false;
  const std::string& text = environment[index];
  entry = TextView(text.data(), static_cast<unsigned>(text.size()));
  return true;
}

Text ImageAddress(std::uintptr_t distance) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>(distance >> 16 & 0xFFFF),
                static_cast<unsigned>(distance & 0xFFFF));
  return Text(TextView(text, 9));
}

}  // namespace tamrik::emulated
