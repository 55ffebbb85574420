// Stop signals held back and looked at where the run can stop; see
// stop_signals.h.
#include "platform/host/stop_signals.h"

#include <signal.h>

#include "platform/emulated/runtime.h"
#include "platform/program_end.h"

namespace tamrik::host {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The stop signals that this run watches: those not ignored at start-up.
sigset_t watched;
// The signal mask for the waits: the one the process started with, less the
// watched signals and SIGCONT.
sigset_t waiting_mask;

// Written by the handlers, which run only inside PollLettingInStops.
volatile sig_atomic_t stop_noted = 0;
volatile sig_atomic_t interrupt_noted = 0;
volatile sig_atomic_t continued = 0;

void NoteStop(int number) {
  stop_noted = 1;
  if (number == SIGINT) interrupt_noted = 1;
}

void NoteContinued(int) {
  continued = 1;
}

}  // namespace

void BlockStopSignals() {
  sigemptyset(&watched);
  for (const int number : kStopSignals) {
    struct sigaction before {};
    if (sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaddset(&watched, number);
  }
  // Blocked before the handlers are in place, so that none ever runs outside
  // a wait; one that came before stays pending and is taken like any other.
  // SIGCONT, too, is noted only inside a wait, so that the key wait cannot
  // miss it between looking and waiting; it goes on all the same.
  sigset_t held = watched;
  sigaddset(&held, SIGCONT);
  sigset_t started_with;
  sigprocmask(SIG_BLOCK, &held, &started_with);
  waiting_mask = started_with;
  for (const int number : kStopSignals) {
    if (sigismember(&held, number) == 1) sigdelset(&waiting_mask, number);
  }
  sigdelset(&waiting_mask, SIGCONT);
  struct sigaction note {};
  note.sa_handler = NoteStop;
  note.sa_mask = watched;
  note.sa_flags = 0;  // no restart: the wait that let it in returns at once
  for (const int number : kStopSignals) {
    if (sigismember(&watched, number) == 1) sigaction(number, &note, nullptr);
  }
  struct sigaction resume {};
  resume.sa_handler = NoteContinued;
  sigemptyset(&resume.sa_mask);
  resume.sa_flags = 0;
  sigaction(SIGCONT, &resume, nullptr);
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

int PollLettingInStops(pollfd* fds, nfds_t count, const timespec* timeout) {
  return ppoll(fds, count, timeout, &waiting_mask);
}

bool StopNoted() {
  return stop_noted != 0;
}

bool TakeStopRequest() {
  bool taken = stop_noted != 0;
  stop_noted = 0;
  sigset_t pending;
  sigemptyset(&pending);
  if (sigpending(&pending) != 0) return taken;
  for (const int number : kStopSignals) {
    if (sigismember(&watched, number) != 1 || sigismember(&pending, number) != 1) continue;
    // Accepted, so that it is not pending any more.
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, number);
    const timespec now{};
    if (sigtimedwait(&one, nullptr, &now) == number) {
      taken = true;
      if (number == SIGINT) interrupt_noted = 1;
    }
  }
  return taken;
}

bool CtrlCPressed() {
  return interrupt_noted != 0;
}

bool TakeContinued() {
  const bool was = continued != 0;
  continued = 0;
  return was;
}

}  // namespace tamrik::host

namespace tamrik::emulated {

// Looked at where DOS looks for Ctrl-Break, at console output, and where the
// files stand whole: before a file is made and before one is moved into
// place. A run ends by a stop once: after that the exit procedures run to
// their end, whatever else comes.
void ActOnStopRequest() {
  static bool ending = false;
  if (ending || !host::TakeStopRequest()) return;
  ending = true;
  platform::Halt(platform::kExitError);
}

}  // namespace tamrik::emulated
