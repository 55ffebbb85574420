// Text files written through a 128-byte buffer, emptied when it is full, on
// Flush and on Close. Every operation leaves an I/O result code: 0 for
// success, else the DOS error code (2 file not found, 3 path not found, 4 too
// many open files, 5 access denied, 6 invalid handle, ...) or 101 when the
// disk is full.
//
// In stopping mode, the default, an operation that fails ends the program at
// once with a run-time error of that number (program_end.h). In recording mode
// the code is kept until TakeIoResult takes it; while a code is kept, further
// file operations do nothing, so a failed creation is never followed by writes.
#pragma once

#include <cstdint>

#include "text/short_text.h"

namespace tamrik::platform {

inline constexpr unsigned kFileBufferSize = 128;

struct TextFile {
  ShortText<80> name;
  int handle = -1;  // the target's file handle while open
  bool open = false;
  std::uint8_t used = 0;  // bytes waiting in the buffer
  char buffer[kFileBufferSize] = {};
};

// Binds the file to a DOS file name; nothing is opened yet.
void Bind(TextFile& file, TextView name);
// Creates the file for writing; an existing file of that name is emptied.
void Create(TextFile& file);
void Write(TextFile& file, TextView text);
// Carriage return and line feed.
void WriteLineEnd(TextFile& file);
// Empties the buffer onto the disk.
void Flush(TextFile& file);
void Close(TextFile& file);

// Stopping (true, the default) or recording (false) mode for file operations.
void SetIoStopping(bool stopping);
// The code of the last failed operation, or 0; taking it clears it.
std::uint16_t TakeIoResult();

}  // namespace tamrik::platform
