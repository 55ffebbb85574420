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

// A DOS name as the zero-terminated string that int 21h takes.
struct AsciiZ {
  explicit AsciiZ(TextView name) {
    __builtin_memcpy(chars, name.Chars(), name.Length());
    chars[name.Length()] = '\0';
  }
  char chars[kMaxTextLength + 1];
};

// Writes `count` bytes to a DOS handle; DOS writing fewer means the disk is full.
std::uint16_t WriteHandle(std::uint16_t handle, const char* bytes, unsigned count) {
  // DOS takes a write of nothing as "cut the file here".
  if (count == 0) return 0;
  dos::DosRegisters r;
  r.ax = 0x4000;
  r.bx = handle;
  r.cx = static_cast<std::uint16_t>(count);
  r.dx = dos::Offset(bytes);
  if (dos::CallDos(r)) return r.ax;
  return r.ax < count ? kDiskFull : 0;
}

std::uint16_t Delete(TextView name) {
  const AsciiZ path(name);
  dos::DosRegisters r;
  r.ax = 0x4100;
  r.dx = dos::Offset(path.chars);
  return dos::CallDos(r) ? r.ax : 0;
}

// The attributes of the file or directory `name`, or DOS's error code.
std::uint16_t Attributes(TextView name, std::uint16_t& attributes) {
  const AsciiZ path(name);
  dos::DosRegisters r;
  r.ax = 0x4300;
  r.dx = dos::Offset(path.chars);
  if (dos::CallDos(r)) return r.ax;
  attributes = r.cx;
  return 0;
}

// The name with its extension, if any, turned into "$$$".
Text TemporaryName(TextView name) {
  unsigned end = name.Length();
  for (unsigned i = name.Length(); i > 0; --i) {
    const char c = name[i - 1];
    if (c == '\\' || c == ':') break;
    if (c == '.') {
      end = i - 1;
      break;
    }
  }
  return name.First(end) + ".$$$";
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
  place = dos_name;
  return 0;
}

std::uint16_t RawCheckReplace(TextView dos_name) {
  std::uint16_t attributes = 0;
  const std::uint16_t code = Attributes(dos_name, attributes);
  // No such file is the usual case; a missing directory is DOS's code 3.
  if (code != 0) return code == kFileNotFound ? 0 : code;
  return (attributes & (kReadOnly | kDirectory)) != 0 ? kAccessDenied : 0;
}

std::uint16_t RawCreateBeside(TextView dos_name, Text& temporary, int& handle) {
  temporary = TemporaryName(dos_name);
  const AsciiZ path(temporary);
  // A temporary file that an ended run left behind may be read-only, hidden
  // or system, which the create call would refuse or keep: it is cleared of
  // its attributes and removed first. A directory of that name stays, and
  // the run cannot go on.
  std::uint16_t attributes = 0;
  if (Attributes(temporary, attributes) == 0) {
    if ((attributes & kDirectory) != 0) return kAccessDenied;
    dos::DosRegisters clear;
    clear.ax = 0x4301;
    clear.cx = 0;
    clear.dx = dos::Offset(path.chars);
    if (dos::CallDos(clear)) return clear.ax;
    const std::uint16_t deleted = Delete(temporary);
    if (deleted != 0) return deleted;
  }
  dos::DosRegisters r;
  r.ax = 0x3C00;
  r.cx = 0;  // no attributes: an ordinary file
  r.dx = dos::Offset(path.chars);
  if (dos::CallDos(r)) return r.ax;
  handle = r.ax;
  return 0;
}

std::uint16_t RawWrite(int handle, const char* bytes, unsigned count) {
  return WriteHandle(static_cast<std::uint16_t>(handle), bytes, count);
}

std::uint16_t RawClose(int handle) {
  dos::DosRegisters r;
  r.ax = 0x3E00;
  r.bx = static_cast<std::uint16_t>(handle);
  return dos::CallDos(r) ? r.ax : 0;
}

std::uint16_t RawReplace(TextView temporary, TextView dos_name) {
  const std::uint16_t deleted = Delete(dos_name);
  if (deleted != 0 && deleted != kFileNotFound) return deleted;
  const AsciiZ from(temporary);
  const AsciiZ to(dos_name);
  dos::DosRegisters r;
  r.ax = 0x5600;
  r.dx = dos::Offset(from.chars);
  r.di = dos::Offset(to.chars);  // ES is the program's segment
  return dos::CallDos(r) ? r.ax : 0;
}

void RawDelete(TextView temporary) {
  Delete(temporary);
}

void WriteStandardOutput(TextView text) {
  WriteHandle(kStandardOutput, text.Chars(), text.Length());
}

}  // namespace target

}  // namespace tamrik::platform
