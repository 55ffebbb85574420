// Runs the built host program as a DOS batch file would: in a folder of its
// own, with a command line, an environment of our choosing and no terminal,
// so that its screen text goes to standard error. The tests then look at the
// exit code, the two output streams and the files left in the folder.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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

struct Outcome {
  int exit_code = -1;  // -1 when the program did not end by itself
  std::string standard_output;
  std::string standard_error;
};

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

// Runs `program` with `arguments` in `folder`, in its own session (so there is
// no controlling terminal) and with exactly the environment `environment`.
inline Outcome RunTamrik(const fs::path& folder, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {"NullDir=1"},
                         const std::string& program = kProgram, RunAs who = RunAs::kUser) {
  Outcome outcome;
  char output_name[] = "/tmp/tamrik-stdout-XXXXXX";
  char error_name[] = "/tmp/tamrik-stderr-XXXXXX";
  const int output_fd = mkstemp(output_name);
  const int error_fd = mkstemp(error_name);
  if (output_fd < 0 || error_fd < 0) return outcome;

  std::vector<std::string> user_namespace = RunAsWords(who);
  std::vector<char*> argv;
  for (std::string& word : user_namespace) argv.push_back(word.data());
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output_fd, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, error_fd, STDERR_FILENO);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

  pid_t child = -1;
  const char* file = argv.front();
  if (posix_spawn(&child, file, &actions, &attributes, argv.data(), envp.data()) == 0) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) outcome.exit_code = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(output_fd);
  close(error_fd);
  outcome.standard_output = ReadFile(output_name).value_or("");
  outcome.standard_error = ReadFile(error_name).value_or("");
  unlink(output_name);
  unlink(error_name);
  return outcome;
}

}  // namespace tamrik::testing
