// The writer's lock on its temporary file, and the removal of files whose
// writer is gone; see writer_lock.h.
#include "platform/host/writer_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

namespace tamrik::host {

namespace {

// The locks this process holds: a second descriptor of each temporary file,
// which keeps the lock when the one written through is closed.
std::vector<std::pair<std::string, int>> held;

bool SameFile(int fd, const std::string& path) {
  struct stat opened {};
  struct stat named {};
  return fstat(fd, &opened) == 0 && lstat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Whether `entry` is a temporary file for `name`: "." + name + "." + digits
// + "." + digits.
bool IsTemporaryFor(const std::string& entry, const std::string& name) {
  const std::string stem = "." + name + ".";
  if (!entry.starts_with(stem)) return false;
  const std::size_t dot = entry.find('.', stem.size());
  if (dot == std::string::npos || dot == stem.size() || dot + 1 == entry.size()) return false;
  const auto digits = [](const std::string& text) {
    return text.find_first_not_of("0123456789") == std::string::npos;
  };
  return digits(entry.substr(stem.size(), dot - stem.size())) && digits(entry.substr(dot + 1));
}

// Removes `path` if its writer's lock can be taken at once, while holding it.
// A file that cannot be opened or locked here (another user's, a file system
// without locks) is left: nothing proves its writer gone.
void RemoveIfAbandoned(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat status {};
  // The name must still be the file locked, or the lock proves nothing about
  // the file that the name now stands for.
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      SameFile(fd, path)) {
    unlink(path.c_str());
  }
  close(fd);
}

}  // namespace

bool HoldWriterLock(int fd, const std::string& path) {
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Held by a cleaner, which is about to remove the file. A file system
    // without locks gives no proof to anyone: no cleaner removes the file.
    if (errno == EWOULDBLOCK) return false;
  }
  // A cleaner may have taken the lock, removed the file and let go between
  // the file's making and the lock.
  if (!SameFile(fd, path)) return false;
  const int keeper = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (keeper >= 0) held.emplace_back(path, keeper);
  return true;
}

void ReleaseWriterLock(const std::string& path) {
  for (auto lock = held.begin(); lock != held.end(); ++lock) {
    if (lock->first != path) continue;
    close(lock->second);
    held.erase(lock);
    return;
  }
}

void RemoveLeftovers(const std::string& directory, const std::string& name) {
  DIR* listing = opendir(directory.empty() ? "." : directory.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = readdir(listing)) {
    if (IsTemporaryFor(entry->d_name, name)) RemoveIfAbandoned(directory + entry->d_name);
  }
  closedir(listing);
}

}  // namespace tamrik::host
