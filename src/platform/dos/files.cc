// Raw files through DOS (int 21h): attributes 4300h and 4301h, create 3Ch,
// write 40h, close 3Eh, delete 41h and rename 56h. Each call gives 0 or the
// DOS error code.
//
// A file is written under the name of its final name with the extension
// "$$$" (SETVAR.$$$ for SETVAR.BAT), in the same directory. DOS runs one
// program at a time, so one fixed name is enough, and a run that never got
// to its end leaves at most that one file, which the next run clears of its
// attributes and removes before it makes its own. DOS's rename does not replace an existing file,
// so the old one is deleted first.
#include "platform/common/target.h"
#include "platform/dos/dos.h"
#include "platform/file_names.h"
#include "platform/io_codes.h"

namespace tamrik::platform {

namespace {

constexpr std::uint16_t kStandardOutput = 1;

// File attributes that DOS keeps in the directory entry.
constexpr std::uint16_t kReadOnly = 0x01;
constexpr std::uint16_t kDirectory = 0x10;

// DOS names as the zero-terminated strings that int 21h takes, in fixed
// places rather than on the stack: no call here keeps one past its return,
// and only a rename needs two at once.
char first_path[kMaxTextLength + 1];
char second_path[kMaxTextLength + 1];

// Copies `name` into `path` with its closing zero; gives back the offset
// that DX or DI takes.
std::uint16_t ZeroTerminated(TextView name, char* path) {
  __builtin_memcpy(path, name.Chars(), name.Length());
  path[name.Length()] = '\0';
  return dos::Offset(path);
}

// Calls DOS function `ax` on the file `name` (DS:DX), with CX = 0: for the
// calls that make or change a file, no attributes, an ordinary file.
dos::DosAnswer CallOnName(std::uint16_t ax, TextView name) {
  return dos::CallDos(ax, 0, 0, ZeroTerminated(name, first_path));
}

// Writes `count` bytes to a DOS handle; DOS writing fewer means the disk is full.
std::uint16_t WriteHandle(std::uint16_t handle, const char* bytes, unsigned count) {
  // DOS takes a write of nothing as "cut the file here".
  if (count == 0) return 0;
  const dos::DosAnswer written =
      dos::CallDos(0x4000, handle, static_cast<std::uint16_t>(count), dos::Offset(bytes));
  if (written.error != 0) return written.error;
  return written.ax < count ? kDiskFull : 0;
}

std::uint16_t Delete(TextView name) {
  return CallOnName(0x4100, name).error;
}

// The name with its extension, if any, turned into "$$$". The texts here
// are cleared and appended to: an assignment would build a temporary text
// first and copy all of it.
void MakeTemporaryName(TextView name, Text& temporary) {
  unsigned end = name.Length();
  for (unsigned i = name.Length(); i > 0; --i) {
    const char c = name[i - 1];
    if (c == '\\' || c == ':') break;
    if (c == '.') {
      end = i - 1;
      break;
    }
  }
  temporary.Clear();
  temporary += name.First(end);
  temporary += ".$$$";
}

}  // namespace

bool UpperCaseFileNames() {
  return true;
}

unsigned ShortestProgramName() {
  return 5;  // "X.EXE"
}

namespace target {

// The system reads DOS names itself.
std::uint16_t RawPlace(TextView dos_name, Text& place) {
  place.Clear();
  place += dos_name;
  return 0;
}

std::uint16_t RawCheckReplace(TextView dos_name) {
  const dos::DosAnswer attributes = CallOnName(0x4300, dos_name);
  // No such file is the usual case; a missing directory is DOS's code 3.
  if (attributes.error != 0) return attributes.error == kFileNotFound ? 0 : attributes.error;
  return (attributes.cx & (kReadOnly | kDirectory)) != 0 ? kAccessDenied : 0;
}

std::uint16_t RawCreateBeside(TextView dos_name, Text& temporary, int& handle) {
  MakeTemporaryName(dos_name, temporary);
  // A temporary file that an ended run left behind may be read-only, hidden
  // or system, which the create call would refuse or keep: it is cleared of
  // its attributes and removed first. A directory of that name stays, and
  // the run cannot go on.
  const dos::DosAnswer left_behind = CallOnName(0x4300, temporary);
  if (left_behind.error == 0) {
    if ((left_behind.cx & kDirectory) != 0) return kAccessDenied;
    const std::uint16_t cleared = CallOnName(0x4301, temporary).error;
    if (cleared != 0) return cleared;
    const std::uint16_t deleted = Delete(temporary);
    if (deleted != 0) return deleted;
  }
  const dos::DosAnswer created = CallOnName(0x3C00, temporary);
  if (created.error != 0) return created.error;
  handle = created.ax;
  return 0;
}

std::uint16_t RawWrite(int handle, const char* bytes, unsigned count) {
  return WriteHandle(static_cast<std::uint16_t>(handle), bytes, count);
}

// One copy, which three paths of the text files reach.
[[gnu::noinline]] std::uint16_t RawClose(int handle) {
  return dos::CallDos(0x3E00, static_cast<std::uint16_t>(handle), 0, 0).error;
}

std::uint16_t RawReplace(TextView temporary, TextView dos_name) {
  const std::uint16_t deleted = Delete(dos_name);
  if (deleted != 0 && deleted != kFileNotFound) return deleted;
  // ES:DI, the new name, is in the program's segment too.
  return dos::CallDosOnTwoNames(0x5600, ZeroTerminated(temporary, first_path),
                                ZeroTerminated(dos_name, second_path))
      .error;
}

void RawDelete(TextView temporary) {
  Delete(temporary);
}

void WriteStandardOutput(TextView text) {
  WriteHandle(kStandardOutput, text.Chars(), text.Length());
}

}  // namespace target

}  // namespace tamrik::platform
