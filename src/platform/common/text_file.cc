// Buffered text files and the I/O result, shared by every target; the target
// supplies raw handles, the temporary file beside a name and the move into
// place (target.h).
#include "platform/text_file.h"

#include "platform/common/target.h"
#include "platform/io_codes.h"
#include "platform/program_end.h"

namespace tamrik::platform {

namespace {

bool io_stopping = true;
std::uint16_t pending_code = 0;
// The files between a successful Create and their Close or failure, newest
// first; each lives at least as long as it is open.
TextFile* open_files = nullptr;

// Records the outcome of one operation; in stopping mode a failure ends the run.
void Report(std::uint16_t code) {
  if (code == 0) return;
  if (io_stopping) RunTimeError(static_cast<std::uint8_t>(code));
  pending_code = code;
}

// A kept code blocks further operations until it has been taken.
bool Blocked() {
  return pending_code != 0;
}

void Unchain(TextFile& file) {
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
  if (file.handle >= 0) target::RawClose(file.handle);
  target::RawDelete(file.temporary);
  file.handle = -1;
  file.open = false;
  file.used = 0;
}

// An operation on the open file failed: the temporary file goes, and the
// failure is reported (which, in stopping mode, ends the run).
void Fail(TextFile& file, std::uint16_t code) {
  Abandon(file);
  file.dead = true;
  Report(code);
}

std::uint16_t EmptyBuffer(TextFile& file) {
  if (file.used == 0) return 0;
  const unsigned count = file.used;
  file.used = 0;
  return target::RawWrite(file.handle, file.buffer, count);
}

// Whether an operation that needs an open file may go on; a dead file takes
// every operation quietly, its failure having been reported already.
bool Usable(TextFile& file) {
  if (Blocked() || file.dead) return false;
  if (!file.open) Report(kFileNotOpen);
  return file.open;
}

}  // namespace

void Bind(TextFile& file, TextView name) {
  if (file.open) Abandon(file);
  file.name = name;
  file.place = {};
  file.temporary = {};
  file.handle = -1;
  file.dead = false;
  file.used = 0;
}

void Create(TextFile& file) {
  if (Blocked()) return;
  if (file.open) Close(file);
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
    file.open = true;
    file.next_open = open_files;
    open_files = &file;
  }
  Report(code);
}

void Write(TextFile& file, TextView text) {
  if (!Usable(file)) return;
  for (unsigned i = 0; i < text.Length(); ++i) {
    file.buffer[file.used++] = text[i];
    // A full buffer goes out at once, so a failure belongs to the write that
    // filled it, not to a later flush or close.
    if (file.used == kFileBufferSize) {
      const std::uint16_t code = EmptyBuffer(file);
      if (code != 0) return Fail(file, code);
    }
  }
}

void WriteLineEnd(TextFile& file) {
  Write(file, "\r\n");
}

void Flush(TextFile& file) {
  if (!Usable(file)) return;
  const std::uint16_t code = EmptyBuffer(file);
  if (code != 0) Fail(file, code);
}

void Close(TextFile& file) {
  if (!Usable(file)) return;
  std::uint16_t code = EmptyBuffer(file);
  const std::uint16_t closed = target::RawClose(file.handle);
  file.handle = -1;
  if (code == 0) code = closed;
  if (code == 0) code = target::RawReplace(file.temporary, file.place);
  if (code != 0) return Fail(file, code);
  Unchain(file);
  file.open = false;
}

void SetIoStopping(bool stopping) {
  io_stopping = stopping;
}

std::uint16_t TakeIoResult() {
  const std::uint16_t code = pending_code;
  pending_code = 0;
  return code;
}

void AbandonOpenFiles() {
  while (open_files != nullptr) Abandon(*open_files);
}

}  // namespace tamrik::platform
