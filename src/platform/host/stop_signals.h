// The host's stop signals, taken as data rather than as jumps. SIGINT
// (Ctrl-C, the host's Ctrl-Break), SIGTERM, SIGHUP and SIGQUIT stay blocked
// from start-up to the end of the process; they get in only while the run
// waits (a pause, the key wait), where their handler does nothing but note
// them, and elsewhere they wait as pending signals until the run looks at a
// point where it can stop cleanly (emulated::ActOnStopRequest). So no step
// of the run, and no step of the exit procedures, is ever cut in two by one.
#pragma once

#include <poll.h>

#include <ctime>

namespace tamrik::host {

// Blocks the stop signals for the rest of the process and installs the
// handler that notes them inside waits. A signal that the caller started the
// program with ignored (nohup, a background job of a shell without job
// control) stays ignored and is never looked at. SIGPIPE and SIGXFSZ are
// ignored, so that a write to a closed pipe or past the file-size limit fails
// with an error code like any other. SIGCONT is noted too, for the key wait,
// which has to put the terminal back into its own mode after a stopped job
// goes on (TakeContinued).
void BlockStopSignals();

// ppoll with the stop signals and SIGCONT let in for the time of the call
// only; either ends it with EINTR.
int PollLettingInStops(pollfd* fds, nfds_t count, const timespec* timeout);

// Whether a stop signal got into a wait and has not been taken yet. One that
// came before the wait began is pending, and gets in as soon as the wait
// lets it.
bool StopNoted();

// Takes every stop signal that has come (pending ones are accepted, so that
// they are not seen again) and tells whether there was one.
bool TakeStopRequest();

// Whether a SIGINT was taken at any time during the run: the process then
// ends by SIGINT once the exit procedures have run.
bool CtrlCPressed();

// Whether the process went on after being stopped (SIGCONT) since the last
// call.
bool TakeContinued();

}  // namespace tamrik::host
