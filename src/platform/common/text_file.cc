// Buffered text files and the I/O result, shared by every target; the target
// supplies only raw handles.
#include "platform/text_file.h"

#include "platform/common/target.h"
#include "platform/io_codes.h"
#include "platform/program_end.h"

namespace tamrik::platform {

namespace {

bool io_stopping = true;
std::uint16_t pending_code = 0;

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

std::uint16_t EmptyBuffer(TextFile& file) {
  if (file.used == 0) return 0;
  const unsigned count = file.used;
  file.used = 0;
  return target::RawWrite(file.handle, file.buffer, count);
}

}  // namespace

void Bind(TextFile& file, TextView name) {
  file.name = name;
  file.handle = -1;
  file.open = false;
  file.used = 0;
}

void Create(TextFile& file) {
  if (Blocked()) return;
  if (file.open) Close(file);
  file.used = 0;
  int handle = -1;
  const std::uint16_t code = target::RawCreate(file.name, handle);
  if (code == 0) {
    file.handle = handle;
    file.open = true;
  }
  Report(code);
}

void Write(TextFile& file, TextView text) {
  if (Blocked()) return;
  if (!file.open) return Report(kFileNotOpen);
  for (unsigned i = 0; i < text.Length(); ++i) {
    file.buffer[file.used++] = text[i];
    // A full buffer goes to the disk at once, so a failure belongs to the
    // write that filled it, not to a later flush or close.
    if (file.used == kFileBufferSize) {
      const std::uint16_t code = EmptyBuffer(file);
      if (code != 0) return Report(code);
    }
  }
}

void WriteLineEnd(TextFile& file) {
  Write(file, "\r\n");
}

void Flush(TextFile& file) {
  if (Blocked()) return;
  if (!file.open) return Report(kFileNotOpen);
  Report(EmptyBuffer(file));
}

void Close(TextFile& file) {
  if (Blocked()) return;
  if (!file.open) return Report(kFileNotOpen);
  const std::uint16_t flushed = EmptyBuffer(file);
  const std::uint16_t closed = target::RawClose(file.handle);
  file.open = false;
  file.handle = -1;
  Report(flushed != 0 ? flushed : closed);
}

void SetIoStopping(bool stopping) {
  io_stopping = stopping;
}

std::uint16_t TakeIoResult() {
  const std::uint16_t code = pending_code;
  pending_code = 0;
  return code;
}

}  // namespace tamrik::platform
