// Temporary files and the proof that their writer still lives.
//
// The rule: a run removes a temporary file that another run left only when
// it can prove that the writer is gone. A process number proves nothing: it
// means another process, or none, in another PID namespace (a container
// sharing the folder) or on another machine sharing it. So the writer holds
// an exclusive lock on its temporary file from the moment it made it until
// the file is in place or removed, and the kernel lets go of that lock when
// the writer ends, however it ends. A cleaner removes a file only when it can
// take that lock without waiting, and only while it holds it. (On Windows the
// same proof is a handle held open without share-delete.)
#pragma once

#include <string>

namespace tamrik::host {

// Locks `fd`, the temporary file just made at `path`, for as long as the
// file lives, also after `fd` is closed. False when the file is no longer the
// one at `path` or a cleaner holds it: a cleaner found it before the lock
// was taken, so the caller makes another.
bool HoldWriterLock(int fd, const std::string& path);
// Lets go of the lock on the temporary file that was at `path`, once it has
// been moved into place or removed.
void ReleaseWriterLock(const std::string& path);

// Removes the temporary files for `name` (".NAME.PID.SERIAL") in
// `directory` (empty or ending in "/") whose writer is provably gone.
void RemoveLeftovers(const std::string& directory, const std::string& name);

}  // namespace tamrik::host
