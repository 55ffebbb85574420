// The host's target hooks other than files and the command line: standard
// output, the environment, the code address and the end of the process.
#include "platform/common/target.h"

#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/emulated/console.h"
#include "platform/host/runtime.h"
#include "platform/host/start.h"
#include "platform/host/stop_signals.h"

// Where the linker put the start of the program's image.
extern "C" const char __executable_start;

namespace tamrik::platform::target {

using emulated::Emulated;
using host::Host;

void WriteStandardOutput(TextView text) {
  if (Host().standard_output_on_console != nullptr && Host().standard_output_on_console()) {
    emulated::ConsoleTeletype(text);
    return;
  }
  std::fwrite(text.Chars(), 1, text.Length(), stdout);
  std::fflush(stdout);
}

// The process's environment, or in a test the entries of the run state.
bool EnvironmentValue(TextView prefix, Text& value) {
  if (const char* const* entries = Host().process_environment) {
    for (; *entries != nullptr; ++entries) {
      if (host::BeginsWithDosName(*entries, prefix)) {
        const char* rest = *entries + prefix.Length();
        value = TextView(rest, static_cast<unsigned>(std::strlen(rest)));
        return true;
      }
    }
    return false;
  }
  return emulated::RunStateEnvironmentValue(prefix, value);
}

// The distance of the return address from the start of the program image,
// as segment and offset: the same for every run of one build.
void CodeAddress(const void* return_address, char* address) {
  const auto distance = reinterpret_cast<std::uintptr_t>(return_address) -
                        reinterpret_cast<std::uintptr_t>(&__executable_start);
  emulated::ImageAddress(distance, address);
}

void Terminate(std::uint8_t exit_code) {
  if (Emulated().presenter != nullptr) Emulated().presenter->Finish(emulated::Pc());
  if (Host().instead_of_exit != nullptr) Host().instead_of_exit(exit_code);
  std::fflush(stdout);
  std::fflush(stderr);
  // After Ctrl-C, once everything is put back, the process ends by SIGINT,
  // so that a calling shell stops its loop as it does for any program; DOS
  // ends with 255 here, and so do SIGTERM and SIGHUP.
  if (host::CtrlCPressed()) {
    std::signal(SIGINT, SIG_DFL);
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigprocmask(SIG_UNBLOCK, &interrupt, nullptr);
    raise(SIGINT);
  }
  // Nothing of the process is left to tear down, and in a test's child
  // process the test framework's exit handlers must not run.
  _exit(exit_code);
}

}  // namespace tamrik::platform::target
