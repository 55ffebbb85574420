// The stop hook that each emulated target implements (host and Windows
// waits.cc), which the emulated console and the file code call.
#pragma once

namespace tamrik::emulated {

// Each target's own: ends the run with exit code 255 through the exit
// procedures when Ctrl-Break (or, on the host, a stop signal) has come, as
// DOS does at the next console output. The request is taken, so that the
// exit procedures can write without ending again.
void ActOnStopRequest();

}  // namespace tamrik::emulated
