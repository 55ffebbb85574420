// Raw file handles through DOS (int 21h): create 3Ch, write 40h, close 3Eh.
// Each call gives 0 or the DOS error code.
#include "platform/common/target.h"
#include "platform/dos/dos.h"
#include "platform/io_codes.h"

namespace tamrik::platform::target {

namespace {

constexpr std::uint16_t kStandardOutput = 1;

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

}  // namespace

std::uint16_t RawCreate(TextView dos_name, int& handle) {
  char name[kMaxTextLength + 1];
  for (unsigned i = 0; i < dos_name.Length(); ++i) name[i] = dos_name[i];
  name[dos_name.Length()] = '\0';
  dos::DosRegisters r;
  r.ax = 0x3C00;
  r.cx = 0;  // no attributes: an ordinary file
  r.dx = dos::Offset(name);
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

void WriteStandardOutput(TextView text) {
  WriteHandle(kStandardOutput, text.Chars(), text.Length());
}

}  // namespace tamrik::platform::target
