// A Windows program for the console-input tests: it starts the platform as
// tamrik.exe does, shows a line on the console, and then, as its one
// parameter says,
//   key    waits for a key and ends with the key's character as exit code;
//   pause  pauses for a minute, then shows another line and ends with 0.
// Ctrl-C during the pause ends it at once, and the line after it ends the
// run with exit code 255.
#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/program_end.h"
#include "platform/windows/start.h"

int main(int argc, char** argv) {
  using namespace tamrik;
  windows::StartWindows();
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "key") {
    platform::WriteConsole("Press a key");
    platform::Halt(static_cast<std::uint8_t>(platform::ReadKey()));
  }
  if (mode == "pause") {
    platform::WriteConsole("Pausing");
    platform::Pause(60000);
    platform::WriteConsole(" and on");
    platform::Halt(0);
  }
  return 2;
}
