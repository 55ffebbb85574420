#include "platform/emulated/runtime.h"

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

}  // namespace tamrik::emulated
