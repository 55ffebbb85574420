// The host's side of the console: the key wait on the terminal, the tone as
// the terminal's bell, and pauses that a stop request cuts short.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>

#include "platform/console.h"
#include "platform/emulated/console.h"
#include "platform/emulated/stop_request.h"
#include "platform/host/runtime.h"
#include "platform/host/stop_signals.h"

namespace tamrik::host {

namespace {

// The longest pause between the bytes of one key's sequence.
constexpr int kSequenceGapMs = 50;

// Waits until `fd` has input (none is awaited for -1) or `milliseconds` have
// passed (never for a negative number); true when input is ready. A stop
// signal ends the wait, also one that came before it began and is let in by
// the first poll, and so does, when `until_continued`, the process going on
// after it was stopped.
bool WaitUnlessStopped(int fd, long milliseconds, bool until_continued = false) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  bool ready = false;
  while (!StopNoted()) {
    timespec left{};
    if (milliseconds >= 0) {
      const auto rest = std::chrono::duration_cast<std::chrono::nanoseconds>(
          deadline - std::chrono::steady_clock::now());
      if (rest.count() <= 0) break;
      left.tv_sec = static_cast<time_t>(rest.count() / 1000000000);
      left.tv_nsec = static_cast<long>(rest.count() % 1000000000);
    }
    pollfd input{.fd = fd, .events = POLLIN, .revents = 0};  // poll skips a negative fd
    const int count = PollLettingInStops(&input, 1, milliseconds >= 0 ? &left : nullptr);
    if (count > 0) ready = true;
    if (count >= 0 || errno != EINTR) break;
    if (until_continued && TakeContinued()) break;
  }
  return ready;
}

// The byte that follows within a key's sequence, which the terminal sends
// all at once; false when none comes.
bool NextSequenceByte(int fd, unsigned char& byte) {
  return WaitUnlessStopped(fd, kSequenceGapMs) && read(fd, &byte, 1) == 1;
}

// Puts the terminal into character-at-a-time mode for one key; Ctrl-C still
// raises SIGINT, which, like any stop request, ends the wait without a key.
// Exactly one key is taken, so that keys typed after it stay for whoever
// reads next. A job stopped in the wait (Ctrl-Z) finds its terminal in the
// shell's mode when it goes on (fg), so the mode is set again then.
char ReadTerminalKey(int fd) {
  // A background job that touched the terminal's settings would be stopped.
  if (tcgetpgrp(fd) != getpgrp()) return 0;
  termios saved{};
  if (tcgetattr(fd, &saved) != 0) return 0;
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(fd, TCSANOW, &raw);
  TakeContinued();
  bool ready = false;
  while (!(ready = WaitUnlessStopped(fd, -1, true)) && !StopNoted()) {
    // Put in the background (bg), the job leaves the terminal alone; it
    // stops again when it reads, and sets the mode when it is back in front.
    if (tcgetpgrp(fd) == getpgrp()) tcsetattr(fd, TCSANOW, &raw);
  }
  unsigned char key = 0;
  const ssize_t count = ready ? read(fd, &key, 1) : 0;
  // A key that sends a sequence (arrows, function keys, Alt with a key) is a
  // special key; an Escape alone is Escape.
  bool special = false;
  unsigned char next = 0;
  if (count == 1 && key == 0x1B && NextSequenceByte(fd, next)) {
    special = true;
    if (next == 'O') {
      NextSequenceByte(fd, next);  // the one byte that says which key
    } else if (next == '[') {
      // Parameters and intermediates, up to the final byte (40h to 7Eh).
      while (NextSequenceByte(fd, next) && (next < 0x40 || next > 0x7E)) {
      }
    }
  }
  tcsetattr(fd, TCSANOW, &saved);
  if (count != 1 || special) return 0;
  return static_cast<char>(key);
}

}  // namespace

}  // namespace tamrik::host

namespace tamrik::platform {

using emulated::Emulated;
using host::Host;

char ReadKey() {
  emulated::ShowScreen();
  char key = 0;
  if (!emulated::TakeTypedKey(key) && emulated::Pc().setup.real_time && Host().key_fd >= 0) {
    key = host::ReadTerminalKey(Host().key_fd);
    // A stop that ended the wait ends the run, the terminal back in its mode.
    emulated::ActOnStopRequest();
  }
  emulated::LogEvent(emulated::EventKind::kReadKey, static_cast<unsigned char>(key));
  return key;
}

void ToneOn(std::uint16_t hertz) {
  emulated::LogEvent(emulated::EventKind::kToneOn, hertz);
  if (Emulated().presenter != nullptr) Emulated().presenter->Bell();
}

void ToneOff() {
  emulated::LogEvent(emulated::EventKind::kToneOff);
}

void Pause(std::uint16_t milliseconds) {
  emulated::LogEvent(emulated::EventKind::kPause, milliseconds);
  if (!emulated::Pc().setup.real_time) return;
  emulated::ShowScreen();
  // A stop request cuts the pause short; the next console output acts on it.
  host::WaitUnlessStopped(-1, milliseconds);
}

}  // namespace tamrik::platform
