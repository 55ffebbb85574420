// The host run-time: what the host's own hooks draw on beyond what every
// emulated target keeps (emulated/runtime.h), filled in by the program's
// start-up (start.h) from the real terminal and the process. A driver that
// runs the program inside a process of its own (the test harness, the fuzz
// target) sets only the exit hook; everything else it needs is a property of
// the emulated PC it builds (emulated_pc.h).
#pragma once

#include <cstdint>

#include "platform/emulated/runtime.h"

namespace tamrik::host {

struct Runtime {
  int key_fd = -1;  // the terminal that keys are read from; -1 for none
  // Whether standard output is the terminal that the presenter shows, so
  // that the run-time error line goes through the console as it does on DOS;
  // asked only when that line is written. Null: never.
  bool (*standard_output_on_console)() = nullptr;
  // The process's own environment, read in place (entries as environ holds
  // them, names in any case); when set, it stands instead of the run state's
  // `environment`, which the test harness fills.
  const char* const* process_environment = nullptr;
  // The one seam for a driver of the program: when set, the end of the
  // program hands the exit code here instead of ending the process, once the
  // exit procedures have run and the screen is finished. It must not return:
  // the test harness ends its child process with the code, the fuzz target
  // jumps back to where it started the run. Without it the process ends, by
  // SIGINT after Ctrl-C as POSIX programs do, else with the code.
  void (*instead_of_exit)(std::uint8_t exit_code) = nullptr;
};

Runtime& Host();

}  // namespace tamrik::host
