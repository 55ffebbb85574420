// The host run-time: what the target hooks and the console draw on, filled
// in either by the program's start-up (start.h, from the real terminal and
// the process's arguments) or by the test harness (a configured emulated PC,
// nothing shown, no waiting).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/emulated_pc.h"
#include "text/short_text.h"

namespace tamrik::host {

class Presenter;

// DOS keeps at most 126 characters of command tail.
inline constexpr unsigned kCommandTailCapacity = 126;

struct Runtime {
  Presenter* presenter = nullptr;  // null: the screen is shown nowhere
  bool real_time = true;           // false: Pause and ReadKey only log, never wait
  int key_fd = -1;                 // the terminal that keys are read from; -1 for none
  std::string keys;                // typed ahead: ReadKey answers these first
  std::size_t next_key = 0;
  // Whether standard output is the terminal that the presenter shows, so
  // that the run-time error line goes through the console as it does on DOS;
  // asked only when that line is written. Null: never.
  bool (*standard_output_on_console)() = nullptr;
  ShortText<kCommandTailCapacity> command_tail;
  // The first character of the arguments that code page 437 lacks, named
  // for a message ("U+20AC"); empty when they all converted.
  Text refused_character;
  Text program_path;
  std::vector<std::string> environment;
  // The process's own environment, read in place (entries as environ holds
  // them, names in any case); when set, it stands instead of `environment`.
  const char* const* process_environment = nullptr;
  // Runs last, right before the process ends.
  void (*before_exit)() = nullptr;
  // When set, the end of the program hands the exit code here instead of
  // ending the process; the exit procedures have run already. It must not
  // return: a driver that runs the program many times in one process (the
  // fuzz target) jumps back to where it started the run.
  void (*instead_of_exit)(std::uint8_t exit_code) = nullptr;
  // After Ctrl-C the process ends by SIGINT, as POSIX programs do; the
  // emulated runs of the tests keep DOS's exit code 255.
  bool ctrl_c_ends_by_signal = false;
};

Runtime& Host();

// Console start-up on the attached PC: a mode other than 0-3 and 7 is
// switched to 3 (which clears the screen, as a mode set does), then the rows,
// the start-up mode and the attribute under the cursor are taken.
void StartConsole();
// Writes text at the cursor the way console output does, but without the
// Ctrl-Break check; for standard output shown on the console.
void ConsoleTeletype(TextView text);
// Ctrl-Break (SIGINT), SIGTERM and SIGHUP ask the run to stop: a key wait or
// a pause is cut short, and the next console output or file creation ends
// the run with exit code 255 through the exit procedures, as Ctrl-Break does
// on DOS. SIGPIPE and SIGXFSZ are ignored, so that a write to a closed pipe
// or past the file-size limit fails with an error code like any other.
void InstallBreakHandler();
// Ends the run with exit code 255 when a stop has been asked for; the request
// is taken, so that the exit procedures can write without ending again.
void ActOnStopRequest();
// Whether Ctrl-C (SIGINT) came at any time during the run.
bool CtrlCPressed();

}  // namespace tamrik::host
