// Buffered text files and the I/O result, shared by every target; the target
// supplies raw handles, the temporary file beside a name and the move into
// place (target.h).
#include "platform/text_file.h"

#include "platform/common/target.h"
#include "platform/io_codes.h"
#include "platform/program_end.h"

namespace tamrik::platform {

std::int16_t LastIoCode = 0;

namespace {

// LastIoCode holds a kept failure until TakeIoResult takes it.
bool code_waiting = false;
// The files between a successful Create and their Close or failure, newest
// first; each lives at least as long as it is open.
TextFile* open_files = nullptr;

// Records the outcome of one operation; a failure either ends the run or
// is kept, as the caller asked. Every operation calls the one copy.
[[gnu::noinline]] void Report(std::uint16_t code, OnFailure on_failure) {
  if (code == 0) return;
  if (on_failure == OnFailure::kStop) RunTimeError(static_cast<std::uint8_t>(code));
  LastIoCode = static_cast<std::int16_t>(code);
  code_waiting = true;
}

// A kept code blocks further operations until it has been taken.
bool Blocked() {
  return code_waiting;
}

// One copy for Close and Abandon: in the DOS program a copy in each costs
// more than the call.
[[gnu::noinline]] void Unchain(TextFile& file) {
  for (TextFile** link = &open_files; *link != nullptr; link = &(*link)->next_open) {
    if (*link == &file) {
      *link = file.next_open;
      break;
    }
  }
  file.next_open = nullptr;
}

// Closes the temporary file and removes it; the bound name keeps what it had.
void Abandon(TextFile& file) {
  Unchain(file);
  if (file.has_handle) target::RawClose(file.handle);
  target::RawDelete(file.temporary);
  file.has_handle = false;
  file.open = false;
  file.used = 0;
}

// An operation on the open file failed: the temporary file goes, and the
// failure is reported (which may end the run).
void Fail(TextFile& file, std::uint16_t code, OnFailure on_failure) {
  Abandon(file);
  file.dead = true;
  Report(code, on_failure);
}

// One copy for Write and Close, for the same reason as Unchain.
[[gnu::noinline]] std::uint16_t EmptyBuffer(TextFile& file) {
  if (file.used == 0) return 0;
  const unsigned count = file.used;
  file.used = 0;
  return target::RawWrite(file.handle, file.buffer, count);
}

// Whether an operation that needs an open file may go on; a dead file takes
// every operation quietly, its failure having been reported already.
bool Usable(TextFile& file, OnFailure on_failure) {
  if (Blocked() || file.dead) return false;
  if (!file.open) Report(kFileNotOpen, on_failure);
  return file.open;
}

}  // namespace

void Bind(TextFile& file, TextView name) {
  if (file.open) Abandon(file);
  // Cleared and appended to: an assignment would build the text in a
  // temporary first and copy all of it.
  file.name.Clear();
  file.name += name;
  file.place.Clear();
  file.temporary.Clear();
  file.has_handle = false;
  file.dead = false;
  file.used = 0;
}

void Create(TextFile& file, OnFailure on_failure) {
  if (Blocked()) return;
  if (file.open) Close(file, on_failure);
  if (Blocked()) return;
  file.dead = false;
  file.used = 0;
  // The checks come first, so that a name that cannot be replaced is
  // reported with its own reason and nothing is made.
  std::uint16_t code = target::RawPlace(file.name, file.place);
  if (code == 0) code = target::RawCheckReplace(file.place);
  int handle = -1;
  if (code == 0) code = target::RawCreateBeside(file.place, file.temporary, handle);
  if (code == 0) {
    file.handle = handle;
    file.has_handle = true;
    file.open = true;
    file.next_open = open_files;
    open_files = &file;
  }
  Report(code, on_failure);
}

void Write(TextFile& file, TextView text, OnFailure on_failure) {
  if (!Usable(file, on_failure)) return;
  // In pieces of what fits the buffer, each one copy.
  for (unsigned done = 0; done < text.Length();) {
    const unsigned room = kFileBufferSize - file.used;
    const unsigned left = text.Length() - done;
    const unsigned count = left < room ? left : room;
    __builtin_memcpy(file.buffer + file.used, text.Chars() + done, count);
    file.used = static_cast<std::uint8_t>(file.used + count);
    done += count;
    // A full buffer goes out at once, so a failure belongs to the write that
    // filled it, not to a later close.
    if (file.used == kFileBufferSize) {
      const std::uint16_t code = EmptyBuffer(file);
      if (code != 0) return Fail(file, code, on_failure);
    }
  }
}

void WriteLineEnd(TextFile& file, OnFailure on_failure) {
  Write(file, "\r\n", on_failure);
}

void Close(TextFile& file, OnFailure on_failure) {
  if (!Usable(file, on_failure)) return;
  std::uint16_t code = EmptyBuffer(file);
  // A run may end before the move into place (a stop request is looked at
  // there), and its exit procedures then close the same file: each step
  // leaves the file in a state that a later Close or AbandonOpenFiles
  // finishes, without closing the handle twice.
  if (file.has_handle) {
    const std::uint16_t closed = target::RawClose(file.handle);
    file.has_handle = false;
    if (code == 0) code = closed;
  }
  if (code == 0) code = target::RawReplace(file.temporary, file.place);
  if (code != 0) return Fail(file, code, on_failure);
  Unchain(file);
  file.open = false;
}

std::uint16_t TakeIoResult() {
  if (!code_waiting) LastIoCode = 0;
  code_waiting = false;
  return static_cast<std::uint16_t>(LastIoCode);
}

void AbandonOpenFiles() {
  while (open_files != nullptr) Abandon(*open_files);
}

}  // namespace tamrik::platform
