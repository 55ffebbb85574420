// The host's side of the console: stop signals standing in for Ctrl-Break,
// the key wait on the terminal, the tone as the terminal's bell, and pauses
// that a stop request cuts short.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>

#include "platform/console.h"
#include "platform/emulated/console.h"
#include "platform/emulated/stop_request.h"
#include "platform/host/runtime.h"
#include "platform/program_end.h"

namespace tamrik::host {

namespace {

using emulated::Emulated;

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The longest pause between the bytes of one key's sequence.
constexpr int kSequenceGapMs = 50;

// Set by SIGINT (Ctrl-C), SIGTERM, SIGHUP and SIGQUIT until the run acts on it.
volatile std::sig_atomic_t stop_requested = 0;
// Set for good by Ctrl-C: the process ends by SIGINT in the end.
volatile std::sig_atomic_t ctrl_c_pressed = 0;

void OnStopSignal(int number) {
  stop_requested = 1;
  if (number == SIGINT) ctrl_c_pressed = 1;
}

sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int number : kStopSignals) sigaddset(&signals, number);
  return signals;
}

// Waits until `fd` has input (none is awaited for -1) or `milliseconds` have
// passed (never for a negative number); true when input is ready. A stop
// request ends the wait, also one that came just before it began: the stop
// signals are held while the flag is looked at, and let in only during
// ppoll, also when a commit has held them (HoldStopSignals).
bool WaitUnlessStopped(int fd, long milliseconds) {
  const sigset_t stop = StopSignals();
  sigset_t usual;
  sigprocmask(SIG_BLOCK, &stop, &usual);
  sigset_t waiting = usual;
  for (const int number : kStopSignals) sigdelset(&waiting, number);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  bool ready = false;
  while (stop_requested == 0) {
    timespec left{};
    if (milliseconds >= 0) {
      const auto rest = std::chrono::duration_cast<std::chrono::nanoseconds>(
          deadline - std::chrono::steady_clock::now());
      if (rest.count() <= 0) break;
      left.tv_sec = static_cast<time_t>(rest.count() / 1000000000);
      left.tv_nsec = static_cast<long>(rest.count() % 1000000000);
    }
    pollfd input{.fd = fd, .events = POLLIN, .revents = 0};  // poll skips a negative fd
    const int count = ppoll(&input, 1, milliseconds >= 0 ? &left : nullptr, &waiting);
    if (count > 0) ready = true;
    if (count >= 0 || errno != EINTR) break;
  }
  sigprocmask(SIG_SETMASK, &usual, nullptr);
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
// reads next.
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
  unsigned char key = 0;
  const ssize_t count = WaitUnlessStopped(fd, -1) ? read(fd, &key, 1) : 0;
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

Runtime& Host() {
  static Runtime runtime;
  return runtime;
}

void InstallBreakHandler() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a blocked call returns at once
  for (const int number : kStopSignals) {
    // A caller that started the program with a signal ignored (nohup, a
    // background job of a shell without job control) keeps it ignored.
    struct sigaction before {};
    if (sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(number, &action, nullptr);
  }
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

bool CtrlCPressed() {
  return ctrl_c_pressed != 0;
}

void HoldStopSignals() {
  const sigset_t stop = StopSignals();
  sigprocmask(SIG_BLOCK, &stop, nullptr);
}

void LetInStopSignals() {
  const sigset_t stop = StopSignals();
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
}

}  // namespace tamrik::host

namespace tamrik::emulated {

// Acted on where DOS acts on Ctrl-Break, at console output, and before a file
// is made.
void ActOnStopRequest() {
  if (host::stop_requested == 0) return;
  host::stop_requested = 0;
  platform::Halt(platform::kExitError);
}

}  // namespace tamrik::emulated

namespace tamrik::platform {

using emulated::Emulated;
using host::Host;

char ReadKey() {
  emulated::ShowScreen();
  char key = 0;
  if (!emulated::TakeTypedKey(key) && emulated::Pc().setup.real_time && Host().key_fd >= 0) {
    key = host::ReadTerminalKey(Host().key_fd);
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
