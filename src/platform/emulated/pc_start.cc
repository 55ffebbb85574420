#include "platform/emulated/pc_start.h"

#include "platform/emulated/console.h"

namespace tamrik::emulated {

PcState& StartProgramPc(const PcSetup& setup) {
  alignas(PcState) static unsigned char storage[sizeof(PcState)];
  PcState& pc = *reinterpret_cast<PcState*>(storage);
  ResetPc(pc, setup);
  AttachPc(&pc);
  StartConsole();
  return pc;
}

PcState& StartTargetPc(bool colour, std::uint8_t screen_attr) {
  PcSetup setup;
  setup.adapter = Adapter::kVga;
  setup.video_mode = colour ? 3 : 2;
  setup.mouse = Mouse::kNone;
  setup.screen_attr = screen_attr;
  setup.log_events = false;
  // A program's pauses and key waits take real time; a test PC only logs them.
  setup.real_time = true;
  return StartProgramPc(setup);
}

}  // namespace tamrik::emulated
