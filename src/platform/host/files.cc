// Raw files for the text files of text_file.h: a DOS view of the host file
// system. A DOS name's backslashes are taken as slashes; each part of the
// path that exists matches in any case, as DOS names do, and a new file is
// created with its name as given, in the locale's encoding. Host errors
// become the codes a DOS program sees.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/common/target.h"
#include "platform/host/locale_text.h"
#include "platform/io_codes.h"

namespace tamrik::platform::target {

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// The entry of `directory` that `name` means: the exact name when it exists,
// else the first in sorted order that matches in any case, else `name`.
std::string MatchEntry(const std::string& directory, const std::string& name) {
  if (name == "." || name == "..") return name;
  const std::string where = directory.empty() ? "." : directory;
  struct stat status {};
  if (lstat((where + "/" + name).c_str(), &status) == 0) return name;
  DIR* listing = opendir(where.c_str());
  if (listing == nullptr) return name;
  std::string match;
  while (const dirent* entry = readdir(listing)) {
    const std::string candidate = entry->d_name;
    if (SameIgnoringCase(candidate, name) && (match.empty() || candidate < match)) {
      match = candidate;
    }
  }
  closedir(listing);
  return match.empty() ? name : match;
}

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
      path += MatchEntry(path, name.substr(start, end - start));
    }
    start = end + 1;
  }
  if (name.ends_with('/') && !path.ends_with('/')) path += '/';
  return path;
}

std::uint16_t OpenErrorCode(int error) {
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
      return kDiskFull;
    default:  // EACCES, EPERM, EISDIR, EROFS, ETXTBSY and the rest
      return kAccessDenied;
  }
}

}  // namespace

std::uint16_t RawCreate(TextView dos_name, int& handle) {
  // A drive letter means nothing on the host: that path is not found.
  if (dos_name.Length() >= 2 && dos_name[1] == ':') return kPathNotFound;
  const std::string path = HostPath(dos_name);
  // A file without any write permission is what DOS calls read-only, and no
  // one may empty it, not even the superuser.
  struct stat status {};
  if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
      (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    return kAccessDenied;
  }
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return OpenErrorCode(errno);
  handle = fd;
  return 0;
}

std::uint16_t RawWrite(int handle, const char* bytes, unsigned count) {
  unsigned done = 0;
  while (done < count) {
    const ssize_t written = write(handle, bytes + done, count - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EBADF) return kInvalidHandle;
    // Whatever else stops a write leaves the file short, which DOS reports
    // as a full disk.
    if (written <= 0) return kDiskFull;
    done += static_cast<unsigned>(written);
  }
  return 0;
}

std::uint16_t RawClose(int handle) {
  if (close(handle) == 0 || errno == EINTR) return 0;
  return errno == EBADF ? kInvalidHandle : kDiskFull;
}

}  // namespace tamrik::platform::target
