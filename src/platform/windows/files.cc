// Raw files for the text files of text_file.h, through Win32. A DOS name is
// in the console's code page and goes to Windows as UTF-16; Windows reads
// "\" and "/" alike, matches names in any case and knows drive letters, so
// the name needs nothing else. Win32 errors become the codes a DOS program
// sees.
//
// A file is written under a temporary name of its own beside its final name
// (the final name, this process's id, a serial number and ".tmp"), so that
// runs side by side in one folder never write into each other's files. It
// stays open until it is renamed into place whole, replacing whatever stood
// there (tried again for about a second while another process has that
// open), or removed: held so, it tells other runs that its writer lives
// (held_files.h).
#include <string>

#include "platform/common/target.h"
#include "platform/emulated/runtime.h"
#include "platform/emulated/stop_request.h"
#include "platform/io_codes.h"
#include "platform/windows/command_line.h"
#include "platform/windows/files.h"
#include "platform/windows/held_files.h"
#include "platform/windows/state.h"
#include "platform/windows/win32.h"

namespace tamrik::windows {

std::uint16_t DosErrorCode(unsigned long error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_HANDLE:
      return static_cast<std::uint16_t>(error);
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
      return platform::kDiskFull;
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
      return platform::kPathNotFound;
    default:
      return platform::kAccessDenied;
  }
}

namespace {

std::wstring WidePath(TextView dos_name) {
  return FromCodePage({dos_name.Chars(), dos_name.Length()}, Windows().code_page);
}

// Whether a failed move into `name` met another process's open handle: a
// sharing violation, or access denied on a file that is not read-only.
bool HeldByAnother(DWORD error, const std::wstring& name) {
  if (error == ERROR_SHARING_VIOLATION) return true;
  if (error != ERROR_ACCESS_DENIED) return false;
  const DWORD attributes = GetFileAttributesW(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}

std::uint16_t LastCode() {
  return DosErrorCode(GetLastError());
}

HANDLE AsHandle(int handle) {
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(handle));
}

}  // namespace

}  // namespace tamrik::windows

namespace tamrik::platform {

using windows::AsHandle;
using windows::LastCode;
using windows::WidePath;

namespace target {

// The system reads DOS names itself.
std::uint16_t RawPlace(TextView dos_name, Text& place) {
  place = dos_name;
  return 0;
}

std::uint16_t RawCheckReplace(TextView dos_name) {
  // A run that was asked to stop ends here, before it makes a file.
  emulated::ActOnStopRequest();
  const DWORD attributes = GetFileAttributesW(WidePath(dos_name).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? 0 : windows::DosErrorCode(error);
  }
  // A read-only file cannot be replaced, though Windows would move another
  // file over it.
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
    return kAccessDenied;
  }
  return 0;
}

std::uint16_t RawCreateBeside(TextView dos_name, Text& temporary, int& handle) {
  // A run ended before its move (TerminateProcess cannot be caught) leaves
  // its temporary file; the next run for the same name removes it.
  windows::RemoveLeftovers(WidePath(dos_name));
  static unsigned serial = 0;
  const std::string stem = std::string(dos_name.Chars(), dos_name.Length()) + "." +
                           std::to_string(GetCurrentProcessId()) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = stem + std::to_string(serial++) + ".tmp";
    if (candidate.size() > kMaxTextLength) return kPathNotFound;
    const Text name = TextView(candidate.data(), static_cast<unsigned>(candidate.size()));
    const HANDLE file = windows::CreateHeld(WidePath(name));
    if (file == INVALID_HANDLE_VALUE) {
      // One left by an earlier process of the same number is passed over.
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      return LastCode();
    }
    temporary = name;
    // 64-bit Windows keeps handles within 32 bits, for 32-bit programs' sake.
    handle = static_cast<int>(reinterpret_cast<std::intptr_t>(file));
    return 0;
  }
  return kAccessDenied;
}

std::uint16_t RawWrite(int handle, const char* bytes, unsigned count) {
  unsigned done = 0;
  while (done < count) {
    DWORD written = 0;
    if (!WriteFile(AsHandle(handle), bytes + done, count - done, &written, nullptr)) {
      return LastCode();
    }
    // A write that takes nothing has met the end of the disk.
    if (written == 0) return kDiskFull;
    done += written;
  }
  return 0;
}

// The handle stays open until the file is moved or removed.
std::uint16_t RawClose(int) {
  return 0;
}

std::uint16_t RawReplace(TextView temporary, TextView dos_name) {
  const std::wstring from = WidePath(temporary);
  const std::wstring to = WidePath(dos_name);
  // A batch file that is CALLing the old file holds it open for a moment;
  // the move waits for it rather than failing the run at once.
  constexpr int kTries = 20;
  constexpr DWORD kGapMs = 50;
  for (int attempt = 1;; ++attempt) {
    const DWORD error = windows::MoveHeld(from, to);
    if (error == 0) return 0;
    if (attempt == kTries || !windows::HeldByAnother(error, to))
      return windows::DosErrorCode(error);
    Sleep(kGapMs);
  }
}

void RawDelete(TextView temporary) {
  windows::DeleteHeld(WidePath(temporary));
}

}  // namespace target

}  // namespace tamrik::platform
