// Runs the built host program as a DOS batch file would: in a folder of its
// own, with a command line, an environment of our choosing and no terminal,
// so that its screen text goes to standard error. The tests then look at the
// exit code, the two output streams and the files left in the folder. A run
// can also meet a file-size limit, a pipe that nobody reads, or the rights
// of an unprivileged user (Launch).
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "support/written_files.h"

namespace tamrik::testing {

namespace fs = std::filesystem;

inline const std::string kProgram = TAMRIK_PROGRAM;

// A host path in the DOS form that the program reads: "/" becomes "\".
inline std::string DosForm(const fs::path& path) {
  std::string text = path.string();
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  return text;
}

// The parameters of a command line typed at a prompt: split at single spaces.
inline std::vector<std::string> Words(const std::string& command_line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < command_line.size()) {
    std::size_t end = command_line.find(' ', at);
    if (end == std::string::npos) end = command_line.size();
    if (end > at) words.push_back(command_line.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// Who runs the program. The tests mean an ordinary user, whoever runs them,
// since root puts its files elsewhere. When the tests' own user is the other
// one, the program runs in a user namespace (unshare) that shows the tests'
// user as user 1000 or as root, with the same rights on the tests' files.
enum class RunAs { kUser, kRoot };

// The words to put before a command line so that `who` runs it: none when
// the tests' own user is that already.
inline std::vector<std::string> RunAsWords(RunAs who) {
  const bool root = geteuid() == 0;
  if (root && who == RunAs::kUser)
    return {"/usr/bin/unshare", "--map-user=1000", "--map-group=1000", "--"};
  if (!root && who == RunAs::kRoot) return {"/usr/bin/unshare", "--map-root-user", "--"};
  return {};
}

// How one run is started, beyond its folder and arguments.
struct Launch {
  std::vector<std::string> environment = {"NullDir=1"};  // exactly these entries
  fs::path program = kProgram;
  rlim_t file_size_limit = RLIM_INFINITY;
  bool closed_output = false;     // standard output and error: a pipe that no one reads
  bool unprivileged = false;      // as the user nobody when the tests run as root
  std::vector<int> ignored = {};  // signals the program starts with ignored, as under nohup
  RunAs who = RunAs::kUser;
};

struct Outcome {
  int exit_code = -1;  // -1 when the program did not end by itself
  int signal = 0;      // the signal that ended it, if one did
  std::string standard_output;
  std::string standard_error;
};

inline constexpr uid_t kNobody = 65534;
// The exit code of a child that could not become the user nobody.
inline constexpr int kCannotDropPrivileges = 126;

// A null-ended array of pointers into `texts`, as exec wants it.
inline std::vector<char*> Pointers(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// In the child, between fork and exec: the settings of `launch` that belong
// to the process. Only calls that are safe after fork.
inline void SetUpChild(const Launch& launch, const fs::path& folder) {
  if (chdir(folder.c_str()) != 0) _exit(127);
  for (const int number : launch.ignored) signal(number, SIG_IGN);
  if (launch.file_size_limit != RLIM_INFINITY) {
    const rlimit limit{.rlim_cur = launch.file_size_limit, .rlim_max = launch.file_size_limit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
  }
  if (launch.unprivileged && geteuid() == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
      _exit(kCannotDropPrivileges);
    }
  }
}

// Reads both pipes to their ends, whichever has something first.
inline void ReadBoth(int output_fd, int error_fd, std::string& output, std::string& error) {
  pollfd pipes[2] = {{.fd = output_fd, .events = POLLIN, .revents = 0},
                     {.fd = error_fd, .events = POLLIN, .revents = 0}};
  std::string* texts[2] = {&output, &error};
  while (pipes[0].fd >= 0 || pipes[1].fd >= 0) {
    if (poll(pipes, 2, -1) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (pipes[i].fd < 0 || pipes[i].revents == 0) continue;
      char bytes[4096];
      const ssize_t count = read(pipes[i].fd, bytes, sizeof bytes);
      if (count > 0) {
        texts[i]->append(bytes, static_cast<std::size_t>(count));
      } else if (count == 0 || errno != EINTR) {
        close(pipes[i].fd);
        pipes[i].fd = -1;
      }
    }
  }
}

// Runs the program with `arguments` in `folder`, in its own session (so
// there is no controlling terminal) and with standard input empty. Its output
// goes through pipes, which a file-size limit does not touch. Safe to call
// from several threads at once.
inline Outcome RunTamrik(const fs::path& folder, const std::vector<std::string>& arguments,
                         const Launch& launch = {}) {
  // As nobody, the child drops root itself; otherwise a user namespace makes
  // the tests' own user the one asked for.
  std::vector<std::string> argv =
      launch.unprivileged ? std::vector<std::string>{} : RunAsWords(launch.who);
  argv.push_back(launch.program.string());
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const std::vector<char*> argument_pointers = Pointers(argv);
  const std::vector<char*> environment = Pointers(launch.environment);
  int output[2], error[2];
  // Close-on-exec, so that runs started side by side from other threads do
  // not hold these pipes open.
  if (pipe2(output, O_CLOEXEC) != 0 || pipe2(error, O_CLOEXEC) != 0) return {};
  if (launch.closed_output) {
    close(output[0]);  // no one will ever read
    dup2(output[1], error[1]);
    close(error[0]);
  }
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    const int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    dup2(error[1], STDERR_FILENO);
    SetUpChild(launch, folder);
    execve(argument_pointers[0], argument_pointers.data(), environment.data());
    _exit(127);
  }
  close(output[1]);
  close(error[1]);
  Outcome outcome;
  if (!launch.closed_output) {
    ReadBoth(output[0], error[0], outcome.standard_output, outcome.standard_error);
  }
  int status = 0;
  while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (child > 0 && WIFEXITED(status)) outcome.exit_code = WEXITSTATUS(status);
  if (child > 0 && WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  return outcome;
}

}  // namespace tamrik::testing
