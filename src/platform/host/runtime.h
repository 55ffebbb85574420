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

// Ctrl-Break (SIGINT), SIGTERM, SIGHUP and SIGQUIT ask the run to stop: a
// key wait or a pause is cut short, and the next console output, file
// creation or move of a file into its place ends the run with exit code 255
// through the exit procedures, as Ctrl-Break does on DOS
// (emulated::ActOnStopRequest). A signal that the caller had ignored stays
// ignored. SIGPIPE and SIGXFSZ are ignored, so that a write to a closed pipe
// or past the file-size limit fails with an error code like any other.
void InstallBreakHandler();
// Whether Ctrl-C (SIGINT) came at any time during the run.
bool CtrlCPressed();

// The move of a file into its place is the point of no return: the stop
// signals are held from just before it, so that one arriving later waits
// and no longer turns a finished run into a cancelled one. Pauses and key
// waits still let them in. LetInStopSignals undoes the hold when the move
// failed.
void HoldStopSignals();
void LetInStopSignals();

}  // namespace tamrik::host
