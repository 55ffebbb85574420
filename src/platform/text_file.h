// Text files for writing, whole or not at all. Create does not touch the
// file of that name: it checks that the name could be replaced (a read-only
// file or a directory standing there is refused as code 5, a missing
// directory as code 3) and opens a new temporary file beside it. Writes go
// through a 128-byte buffer into that temporary file; only a Close that gets
// every byte out moves it into place, so a reader of the name sees the
// previous file until the new one is complete. A write or close that
// fails removes the temporary file and leaves the name as it was; the file is
// then dead, and later operations on it do nothing.
//
// Outcomes are DOS's own error numbers on every target (2 file not found, 3
// path not found, 4 too many open files, 5 access denied, 6 invalid handle,
// ...), with 101 for a full disk, so that messages and exit codes read the
// same whichever system ran the program; 0 means it worked.
//
// Each operation is told what a failure does: by default it ends the
// program at once with a run-time error of that number (program_end.h);
// with OnFailure::kRecord the code is kept in LastIoCode until TakeIoResult
// takes it. While a code is kept, further file operations do nothing, so a
// failed creation is never followed by writes.
#pragma once

#include <cstdint>

#include "text/short_text.h"

namespace tamrik::platform {

inline constexpr unsigned kFileBufferSize = 128;
// The longest file name, path included, that the program makes; the caller
// that builds a name checks it, so that no name is ever cut into another.
inline constexpr unsigned kFileNameCapacity = 80;

struct TextFile {
  // The small fields come first, so that code reaching them through a
  // pointer needs only a one-byte displacement, and then the temporary
  // file's name, the text that is reached most often. Every field starts
  // at zero, so a file that lives for the whole run takes no room in the
  // DOS program's file.
  int handle = 0;  // the target's handle of the temporary file while `has_handle`
  bool has_handle = false;
  bool open = false;              // created, and neither closed nor failed yet
  bool dead = false;              // an operation failed; its temporary file is gone
  std::uint8_t used = 0;          // bytes waiting in the buffer
  TextFile* next_open = nullptr;  // the chain of open files, for the program's end
  Text temporary;                 // the file written until Close, in the target's own spelling
  char buffer[kFileBufferSize] = {};
  Text name;
  Text place;  // the name in the target's own spelling, settled by Create
};

enum class OnFailure : std::uint8_t { kStop, kRecord };

// Binds the file to a DOS file name; nothing is opened yet. A file that was
// still open is abandoned first.
void Bind(TextFile& file, TextView name);
// Opens the temporary file that will replace the bound name on Close.
void Create(TextFile& file, OnFailure on_failure = OnFailure::kStop);
void Write(TextFile& file, TextView text, OnFailure on_failure = OnFailure::kStop);
// Carriage return and line feed.
void WriteLineEnd(TextFile& file, OnFailure on_failure = OnFailure::kStop);
// Empties the buffer, closes the temporary file and puts it in place of the
// bound name.
void Close(TextFile& file, OnFailure on_failure = OnFailure::kStop);

// The last I/O result code: the kept code of a failed operation, 0 when a
// take found none kept, or a code given to the wording of file errors (the
// console's FileErrorText). It is signed so that the wording compares codes
// as 16-bit signed numbers.
extern std::int16_t LastIoCode;

// Takes the kept code, so that file operations go on again, and gives
// LastIoCode: that code, or 0 when none was kept.
std::uint16_t TakeIoResult();

// Removes the temporary file of every file that is still open, leaving their
// names as they were. The end of the program calls it after the exit
// procedures, so that a run ended halfway through a file leaves nothing
// behind.
void AbandonOpenFiles();

}  // namespace tamrik::platform
