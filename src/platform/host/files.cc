// Raw files for the text files of text_file.h: a DOS view of the host file
// system. A DOS name's backslashes are taken as slashes; each part of the
// path that exists matches in any case, as DOS names do, though an exact
// match wins, and a new file gets its name as given, in the locale's
// encoding. Host errors become the codes a DOS program sees.
//
// A file is written under a temporary name of its own in the directory of its
// final name, unique to this process, so that runs side by side in one folder
// never write into each other's files; rename(2) then puts it in place in one
// step, replacing a symbolic link rather than writing through it. The writer
// holds a lock on its temporary file meanwhile (writer_lock.h).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/common/target.h"
#include "platform/emulated/runtime.h"
#include "platform/emulated/stop_request.h"
#include "platform/host/locale_text.h"
#include "platform/host/runtime.h"
#include "platform/host/writer_lock.h"
#include "platform/io_codes.h"
#include "text/text_utilities.h"

namespace tamrik::platform {

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperChar(a[i]) != UpperChar(b[i])) return false;
  }
  return true;
}

bool IsDirectory(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The entry of `directory` that `name` means: the exact name when it exists,
// else the first in sorted order that matches in any case, else `name`.
// Where a directory is needed, only a directory counts, so that a file of a
// look-alike name never hides the directory that was meant.
std::string MatchEntry(const std::string& directory, const std::string& name, bool need_directory) {
  if (name == "." || name == "..") return name;
  const std::string where = directory.empty() ? "." : directory;
  const auto fits = [&](const std::string& candidate) {
    const std::string path = where + "/" + candidate;
    if (need_directory) return IsDirectory(path);
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
  };
  if (fits(name)) return name;
  DIR* listing = opendir(where.c_str());
  if (listing == nullptr) return name;
  std::string match;
  while (const dirent* entry = readdir(listing)) {
    const std::string candidate = entry->d_name;
    if (SameIgnoringCase(candidate, name) && (match.empty() || candidate < match) &&
        fits(candidate)) {
      match = candidate;
    }
  }
  closedir(listing);
  return match.empty() ? name : match;
}

// The host path of a DOS name, each part matched as MatchEntry does; every
// part but the last is a directory, as is the last when the name ends in "\".
std::string HostPath(TextView dos_name) {
  std::string name = host::FromCodePage437({dos_name.Chars(), dos_name.Length()});
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  std::string path = name.starts_with('/') ? "/" : "";
  std::size_t start = path.size();
  while (start < name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    if (end > start) {
      if (!path.empty() && !path.ends_with('/')) path += '/';
      path += MatchEntry(path, name.substr(start, end - start), end < name.size());
    }
    start = end + 1;
  }
  if (name.ends_with('/') && !path.ends_with('/')) path += '/';
  return path;
}

// A drive letter means nothing on the host: such a path is not found.
bool HasDrive(TextView dos_name) {
  return dos_name.Length() >= 2 && dos_name[1] == ':';
}

std::uint16_t ErrorCode(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    default:  // EACCES, EPERM, EISDIR, EROFS, ETXTBSY and the rest
      return kAccessDenied;
  }
}

std::string Str(TextView text) {
  return std::string(text.Chars(), text.Length());
}

}  // namespace

namespace target {

std::uint16_t RawPlace(TextView dos_name, Text& place) {
  if (HasDrive(dos_name)) return kPathNotFound;
  const std::string path = HostPath(dos_name);
  if (path.size() > kMaxTextLength) return kPathNotFound;
  place = TextView(path.data(), static_cast<unsigned>(path.size()));
  return 0;
}

std::uint16_t RawCheckReplace(TextView place) {
  // A run that was asked to stop ends here, before it makes a file.
  emulated::ActOnStopRequest();
  struct stat status {};
  if (lstat(Str(place).c_str(), &status) != 0) {
    // A missing file is the usual case; a missing directory shows when the
    // temporary file cannot be made in it.
    return errno == ENOENT ? 0 : ErrorCode(errno);
  }
  if (S_ISDIR(status.st_mode)) return kAccessDenied;
  // A file without any write permission is what DOS calls read-only, and no
  // one may replace it, not even the superuser.
  if (S_ISREG(status.st_mode) && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    return kAccessDenied;
  }
  return 0;
}

std::uint16_t RawCreateBeside(TextView place, Text& temporary, int& handle) {
  const std::string path = Str(place);
  const std::size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = path.substr(directory.size());
  // A run killed before its end (SIGKILL cannot be caught) leaves its
  // temporary file; the next run for the same name removes it.
  host::RemoveLeftovers(directory, name);
  // Hidden, beside the final name, and named after this process; a name left
  // by an earlier process of the same number, or one that a cleaner took
  // before it was locked, is passed over.
  static unsigned serial = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate =
        directory + "." + name + "." + std::to_string(getpid()) + "." + std::to_string(serial++);
    if (candidate.size() > kMaxTextLength) return kPathNotFound;
    const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return ErrorCode(errno);
    if (!host::HoldWriterLock(fd, candidate)) {
      close(fd);
      continue;
    }
    // The new file keeps the permissions of the one it replaces.
    struct stat status {};
    if (lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
      fchmod(fd, status.st_mode & 0777);
    }
    temporary = TextView(candidate.data(), static_cast<unsigned>(candidate.size()));
    handle = fd;
    return 0;
  }
  return kAccessDenied;
}

std::uint16_t RawWrite(int handle, const char* bytes, unsigned count) {
  unsigned done = 0;
  while (done < count) {
    const ssize_t written = write(handle, bytes + done, count - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EBADF) return kInvalidHandle;
    // Whatever else stops a write (a full disk, a file-size limit) leaves the
    // file short, which DOS reports as a full disk.
    if (written <= 0) return kDiskFull;
    done += static_cast<unsigned>(written);
  }
  return 0;
}

std::uint16_t RawClose(int handle) {
  if (close(handle) == 0 || errno == EINTR) return 0;
  return errno == EBADF ? kInvalidHandle : kDiskFull;
}

std::uint16_t RawReplace(TextView temporary, TextView place) {
  // A stop request that came before the move cancels the run, and the exit
  // removes the temporary file; one that comes during the move stays
  // pending, and after SETVAR.BAT's move no step of a run looks for one.
  emulated::ActOnStopRequest();
  const std::string moved = Str(temporary);
  const int result = rename(moved.c_str(), Str(place).c_str());
  const int error = errno;
  if (result == 0) host::ReleaseWriterLock(moved);
  return result == 0 ? 0 : ErrorCode(error);
}

void RawDelete(TextView temporary) {
  const std::string removed = Str(temporary);
  unlink(removed.c_str());
  host::ReleaseWriterLock(removed);
}

}  // namespace target

}  // namespace tamrik::platform
