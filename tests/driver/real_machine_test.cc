// The host program on a real machine, where its files and its runs meet what
// other programs do: runs side by side in one folder, a closed pipe, a
// file-size limit, links, look-alike directories, a directory it cannot
// write, and signals. Each run is the built program in a process of its own.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <regex>
#include <thread>

#include <gtest/gtest.h>

#include "support/program_runner.h"

namespace tamrik::testing {
namespace {

// How one run is started, beyond its folder, arguments and environment.
struct Launch {
  fs::path program = kProgram;
  std::vector<std::string> environment = {"NullDir=1"};
  rlim_t file_size_limit = RLIM_INFINITY;
  bool closed_output = false;  // standard output and error: a pipe that no one reads
  bool unprivileged = false;   // as the user nobody when the tests run as root
};

struct Ended {
  int exit_code = -1;  // -1 when a signal ended the run
  int signal = 0;
  std::string standard_output;
  std::string standard_error;
};

constexpr uid_t kNobody = 65534;
// The exit code of a child that could not become the user nobody.
constexpr int kCannotDropPrivileges = 126;

std::vector<char*> Pointers(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// In the child, between fork and exec: the settings of `launch` that belong
// to the process. Only calls that are safe after fork.
void SetUpChild(const Launch& launch, const fs::path& folder) {
  if (chdir(folder.c_str()) != 0) _exit(127);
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

Ended Wait(pid_t child) {
  Ended ended;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) ended.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) ended.signal = WTERMSIG(status);
  return ended;
}

// Reads both pipes to their ends, whichever has something first.
void ReadBoth(int output_fd, int error_fd, std::string& output, std::string& error) {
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

// Runs the program in `folder` without a terminal, as a batch job would. Its
// output goes through pipes, which a file-size limit does not touch.
Ended RunAlone(const fs::path& folder, const std::string& command_line, const Launch& launch = {}) {
  // An ordinary user runs it; as nobody, the child drops root itself.
  std::vector<std::string> argv =
      launch.unprivileged ? std::vector<std::string>{} : RunAsWords(RunAs::kUser);
  argv.push_back(launch.program.string());
  for (const std::string& word : Words(command_line)) argv.push_back(word);
  const std::vector<char*> arguments = Pointers(argv);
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
    setsid();  // no controlling terminal
    const int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    dup2(error[1], STDERR_FILENO);
    SetUpChild(launch, folder);
    execve(arguments[0], arguments.data(), environment.data());
    _exit(127);
  }
  close(output[1]);
  close(error[1]);
  Ended ended;
  if (!launch.closed_output)
    ReadBoth(output[0], error[0], ended.standard_output, ended.standard_error);
  const Ended status = Wait(child);
  ended.exit_code = status.exit_code;
  ended.signal = status.signal;
  return ended;
}

// Runs the program on a pseudo-terminal of 80 by 25 that understands colour.
// As soon as `ready` says so (it sees what the terminal has shown so far),
// `signal` goes to the program; what the terminal showed is kept in `shown`.
Ended RunOnTerminalUntil(const fs::path& folder, const std::string& command_line,
                         const std::function<bool(const std::string&)>& ready, int signal,
                         std::string& shown, const Launch& launch = {}) {
  std::vector<std::string> argv{launch.program.string()};
  for (const std::string& word : Words(command_line)) argv.push_back(word);
  std::vector<std::string> environment_entries = launch.environment;
  environment_entries.push_back("TERM=xterm");
  const std::vector<char*> arguments = Pointers(argv);
  const std::vector<char*> environment = Pointers(environment_entries);
  winsize size{.ws_row = 25, .ws_col = 80, .ws_xpixel = 0, .ws_ypixel = 0};
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, nullptr, &size);
  if (child == 0) {
    SetUpChild(launch, folder);
    execve(arguments[0], arguments.data(), environment.data());
    _exit(127);
  }
  bool signalled = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    pollfd wait{.fd = terminal, .events = POLLIN, .revents = 0};
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "the run never got ready for the signal; the screen showed:\n" << shown;
      kill(child, SIGKILL);
      break;
    }
    if (!signalled && ready(shown)) {
      kill(child, signal);
      signalled = true;
    }
    if (poll(&wait, 1, 10) <= 0) continue;
    char bytes[4096];
    const ssize_t count = read(terminal, bytes, sizeof bytes);
    if (count <= 0) break;  // the program has ended and closed the terminal
    shown.append(bytes, static_cast<std::size_t>(count));
    // The program asks where the cursor is; a terminal answers.
    if (shown.ends_with("\x1b[6n")) {
      const char answer[] = "\x1b[1;1R";
      if (write(terminal, answer, sizeof answer - 1) < 0) break;
    }
  }
  close(terminal);
  return Wait(child);
}

// What a folder holds: file contents by path relative to the folder; no
// value for a name that must not exist.
using Files = std::map<std::string, std::optional<std::string>>;

const std::string kEarlierBatch = BatchFile("SET EARLIER=1");
const std::string kEarlierLog = "an earlier record\r\n";
const std::string kRunTimeError101 = "Runtime error 101 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n";

void Put(const fs::path& folder, const Files& files) {
  for (const auto& [name, bytes] : files) {
    fs::create_directories((folder / name).parent_path());
    if (bytes) WriteFile(folder / name, *bytes);
  }
}

// Every name under `folder` that begins with ".": a temporary file left behind.
std::vector<std::string> HiddenNames(const fs::path& folder) {
  std::vector<std::string> hidden;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with('.')) hidden.push_back(entry.path());
  }
  return hidden;
}

// Each row is one run in a folder of its own, checked by its exit code, what
// it showed, and the files it left. No row may leave a temporary file.
TEST(OnARealMachine, EachCaseEndsSoundly) {
  struct Row {
    const char* name;
    Files before;
    std::string line;  // "<folder>" stands for the folder's DOS form
    Launch launch = {};
    int exit_code = 0;
    Files after = {};
    std::string output = "";   // a regular expression for standard output
    std::string program = "";  // where in the folder a copy of the program runs
    std::string where = "";    // the current directory, in the folder
    std::string screen = "";   // a text that the screen (standard error) must show
    // Makes the link that stands at a name: (name, what it points to).
    std::pair<std::string, std::string> link = {};
  };
  Launch closed_pipe;
  closed_pipe.closed_output = true;
  Launch no_room;
  no_room.file_size_limit = 0;
  Launch beside_the_program;
  beside_the_program.environment = {};
  const std::string a = BatchFile("SET X=A");
  const std::string bad_j = CrashRecord("Invalid /J value", "Must be one of the following:  NLR");
  // bin and Bin side by side; the work directory is where the runs start.
  const Files look_alikes = {{"Bin/OTHER.TXT", ""}, {"bin/OTHER.TXT", ""}, {"work/OTHER.TXT", ""}};
  // With "\SETVAR.BAT" the 69-character directory fills the 80 characters of
  // a file name; the 70-character one would be cut to "...\SETVAR.BA".
  const std::string dir69(69, 'd'), dir70(70, 'e');
  const std::string too_long = "Can not make SETVAR.BAT: its path is longer than 80 characters";
  const std::string equals = "Invalid character = in variable name";
  const Row rows[] = {
      {"no one reads the screen's pipe: the error still leaves its record",
       {{"SETVAR.BAT", kEarlierBatch}},
       "/jQ",
       closed_pipe,
       255,
       {{"SETVAR.BAT", kEarlierBatch},
        {"DEBUG.TXT", CrashRecord("Invalid /J value", "Must be one of the following:  NLR")}}},
      {"a file-size limit is a full disk, and SETVAR.BAT stays as it was",
       {{"SETVAR.BAT", kEarlierBatch}, {"DEBUG.TXT", kEarlierLog}},
       "/vNEW /b@",
       no_room,
       101,
       {{"SETVAR.BAT", kEarlierBatch}, {"DEBUG.TXT", kEarlierLog}},
       kRunTimeError101},
      {"the program in bin, a Bin beside it: its files go to bin",
       look_alikes,
       "/vA",
       beside_the_program,
       0,
       {{"bin/SETVAR.BAT", a}, {"Bin/SETVAR.BAT", {}}, {"work/SETVAR.BAT", {}}},
       "",
       "bin/tamrik",
       "work"},
      {"the program in bin, a Bin beside it: so does its record",
       look_alikes,
       "/jQ",
       beside_the_program,
       255,
       {{"bin/DEBUG.TXT", bad_j}, {"Bin/DEBUG.TXT", {}}, {"work/DEBUG.TXT", {}}},
       "",
       "bin/tamrik",
       "work"},
      {"/b names bin, a Bin beside it",
       look_alikes,
       "/vA /b<folder>\\bin",
       {},
       0,
       {{"bin/SETVAR.BAT", a}, {"Bin/SETVAR.BAT", {}}, {"work/SETVAR.BAT", {}}},
       "",
       "",
       "work"},
      {"a program named t",
       {},
       "/vA",
       beside_the_program,
       0,
       {{"bin/SETVAR.BAT", a}, {"SETVAR.BAT", {}}},
       "",
       "bin/t",
       ""},
      {"a program named tm",
       {},
       "/vA",
       beside_the_program,
       0,
       {{"bin/SETVAR.BAT", a}, {"SETVAR.BAT", {}}},
       "",
       "bin/tm",
       ""},
      {"a program named tam",
       {},
       "/vA",
       beside_the_program,
       0,
       {{"bin/SETVAR.BAT", a}, {"SETVAR.BAT", {}}},
       "",
       "bin/tam",
       ""},
      {"a program named tamr",
       {},
       "/jQ",
       beside_the_program,
       255,
       {{"bin/DEBUG.TXT", bad_j}, {"DEBUG.TXT", {}}},
       "",
       "bin/tamr",
       ""},
      {"a /b directory that fills the file name",
       {{dir69 + "/OTHER.TXT", ""}},
       "/vA /b" + dir69,
       {},
       0,
       {{dir69 + "/SETVAR.BAT", a}}},
      {"a /b directory one character too long",
       {{dir70 + "/OTHER.TXT", ""}},
       "/vA /b" + dir70,
       {},
       255,
       {{dir70 + "/SETVAR.BAT", {}},
        {dir70 + "/SETVAR.BA", {}},
        {"DEBUG.TXT", CrashRecord(too_long, dir70 + "\\SETVAR.BA")}},
       "",
       "",
       "",
       too_long},
      {"a variable name holding =",
       {{"SETVAR.BAT", kEarlierBatch}},
       "/nA=B /vC",
       {},
       255,
       {{"SETVAR.BAT", kEarlierBatch},
        {"DEBUG.TXT", CrashRecord(equals, "SET would take the name to end at the =")}},
       "",
       "",
       "",
       equals},
      {"SETVAR.BAT a link: the link is replaced, the file it points to kept",
       {{"OTHER.TXT", kEarlierBatch}},
       "/vA /b@",
       {},
       0,
       {{"SETVAR.BAT", a}, {"OTHER.TXT", kEarlierBatch}},
       "",
       "",
       "",
       "",
       {"SETVAR.BAT", "OTHER.TXT"}},
      {"SETVAR.BAT a dangling link: the link is replaced, its target not made",
       {},
       "/vA /b@",
       {},
       0,
       {{"SETVAR.BAT", a}, {"MISSING.TXT", {}}},
       "",
       "",
       "",
       "",
       {"SETVAR.BAT", "MISSING.TXT"}},
  };
  // The rows run side by side, each in its own folder: a failing run waits a
  // second after its message. Every folder is ready before the first run
  // starts, since a program file still open for its copy cannot be run.
  std::vector<TempFolder> folders(std::size(rows));
  std::vector<std::string> lines;
  std::vector<Launch> launches;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const Row& row = rows[i];
    const TempFolder& folder = folders[i];
    Put(folder.Path(), row.before);
    if (!row.link.first.empty()) fs::create_symlink(row.link.second, folder / row.link.first);
    Launch launch = row.launch;
    if (!row.program.empty()) {
      launch.program = folder / row.program;
      fs::create_directories(launch.program.parent_path());
      fs::copy_file(kProgram, launch.program);
    }
    std::string line = row.line;
    if (const std::size_t at = line.find("<folder>"); at != std::string::npos) {
      line.replace(at, 8, DosForm(folder.Path()));
    }
    lines.push_back(line);
    launches.push_back(launch);
  }
  std::vector<std::future<Ended>> runs;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    runs.push_back(std::async(std::launch::async, RunAlone, folders[i] / rows[i].where, lines[i],
                              launches[i]));
  }
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const Row& row = rows[i];
    const TempFolder& folder = folders[i];
    const std::string& line = lines[i];
    const Ended ended = runs[i].get();
    EXPECT_EQ(ended.signal, 0) << row.name;
    EXPECT_EQ(ended.exit_code, row.exit_code) << row.name << ": " << line << "\n"
                                              << ended.standard_error;
    EXPECT_TRUE(std::regex_match(ended.standard_output, std::regex(row.output)))
        << row.name << ": " << ended.standard_output;
    EXPECT_NE(ended.standard_error.find(row.screen), std::string::npos)
        << row.name << ": the screen showed\n"
        << ended.standard_error;
    for (const auto& [name, bytes] : row.after) {
      EXPECT_EQ(ReadFile(folder / name), bytes) << row.name << ": " << name;
    }
    EXPECT_EQ(HiddenNames(folder.Path()), std::vector<std::string>{}) << row.name;
  }
}

// Starts the program in `folder` with NullDir set, its output thrown away;
// Wait collects it.
pid_t Start(const fs::path& folder, const std::string& command_line) {
  std::vector<std::string> argv{kProgram};
  for (const std::string& word : Words(command_line)) argv.push_back(word);
  const std::vector<char*> arguments = Pointers(argv);
  const std::vector<char*> environment = Pointers({"NullDir=1"});
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    const int nothing = open("/dev/null", O_RDWR);
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(nothing, fd);
    if (chdir(folder.c_str()) != 0) _exit(127);
    execve(arguments[0], arguments.data(), environment.data());
    _exit(127);
  }
  return child;
}

// Runs in one folder at the same time never mix their files: after each
// round SETVAR.BAT is one run's whole file, of three runs with values of
// different lengths; DEBUG.TXT after a wave of failing runs (each waits a
// second after its message, so there is one wave, beside the rounds) is one
// run's whole record; and no temporary file stays behind.
TEST(OnARealMachine, RunsSideBySideLeaveOneRunsWholeFile) {
  const TempFolder folder;
  const std::vector<std::string> values = {std::string(70, 'L'), "1", std::string(40, 'M')};
  std::set<std::string> batch_files;
  for (const std::string& value : values) batch_files.insert(BatchFile("SET X=" + value));
  struct Failure {
    std::string line, headline, detail;
  };
  const std::string nlr = "Must be one of the following:  NLR";
  const std::vector<Failure> failures = {
      {"/jQ", "Invalid /J value", nlr},
      {"/sQ", "Invalid /S value", nlr},
      {"/zQ", "Invalid /Z value", "Must be one of the following:  YN"},
      {"/i" + std::string(70, '9') + "x", "Non-numeric value for /I parameter",
       std::string(70, '9') + "x"},
      {"/o1y", "Non-numeric value for /O parameter", "1y"},
      {"/va>b", "Invalid character > in SET line", "Must not hold any of the following:  <>|"},
  };
  std::set<std::string> records;
  std::vector<pid_t> failing;
  for (const Failure& failure : failures) {
    records.insert(CrashRecord(failure.headline, failure.detail));
    failing.push_back(Start(folder.Path(), failure.line));
  }

  constexpr int kRounds = 100;
  int mixed = 0;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<pid_t> runs;
    for (const std::string& value : values)
      runs.push_back(Start(folder.Path(), "/v" + value + " /b@"));
    for (const pid_t run : runs) EXPECT_EQ(Wait(run).exit_code, 0) << "round " << round;
    const std::string batch = ReadFile(folder / "SETVAR.BAT").value_or("(none)");
    if (!batch_files.contains(batch)) {
      ++mixed;
      ADD_FAILURE() << "round " << round << ": SETVAR.BAT holds\n" << batch;
    }
    if (mixed > 3) break;  // enough said
  }
  for (const pid_t run : failing) EXPECT_EQ(Wait(run).exit_code, 255);
  const std::string log = ReadFile(folder / "DEBUG.TXT").value_or("(none)");
  EXPECT_TRUE(records.contains(log)) << "DEBUG.TXT holds\n" << log;
  EXPECT_EQ(Listing(folder.Path()), (std::set<std::string>{"DEBUG.TXT", "SETVAR.BAT"}));
}

// Installed where the user cannot create files (as in /usr/local/bin), the
// program keeps its files in the current directory, as when no directory is
// known; a bad switch still gets its message and its code. Run as the user
// nobody, since a superuser may write anywhere.
TEST(OnARealMachine, AnUnwritableProgramDirectoryIsLikeAnUnknownOne) {
  struct Row {
    std::string line;
    int exit_code;
    std::string file;
    std::string bytes;
  };
  const Row rows[] = {
      {"/vA", 0, "SETVAR.BAT", BatchFile("SET X=A")},
      {"/jQ", 255, "DEBUG.TXT",
       CrashRecord("Invalid /J value", "Must be one of the following:  NLR")},
  };
  for (const Row& row : rows) {
    const TempFolder folder;
    fs::create_directories(folder / "bin");
    fs::create_directories(folder / "work");
    Launch launch;
    launch.environment = {};
    launch.unprivileged = true;
    launch.program = folder / "bin" / "tamrik";
    fs::copy_file(kProgram, launch.program);
    using fs::perms;
    const perms everyone_reads = perms::owner_all | perms::group_read | perms::group_exec |
                                 perms::others_read | perms::others_exec;
    fs::permissions(folder.Path(), everyone_reads);
    fs::permissions(folder / "bin", everyone_reads & ~perms::owner_write);
    fs::permissions(folder / "work", perms::all);
    const Ended ended = RunAlone(folder / "work", row.line, launch);
    fs::permissions(folder / "bin", perms::owner_write, fs::perm_options::add);
    if (ended.exit_code == kCannotDropPrivileges) {
      GTEST_SKIP() << "the tests run as root, and this process may not become the user nobody";
    }
    EXPECT_EQ(ended.exit_code, row.exit_code) << row.line << "\n" << ended.standard_error;
    EXPECT_EQ(ReadFile(folder / "work" / row.file), row.bytes) << row.line;
    EXPECT_EQ(Listing(folder / "bin"), std::set<std::string>{"tamrik"}) << row.line;
  }
}

// SIGINT (Ctrl-C), SIGTERM and SIGHUP end the run through its exit procedure
// wherever it waits: in the second's pause after an error message, or in the
// key wait of a record that could not be written. The terminal gets its
// colours and cursor back, what the run had written whole is in place and
// nothing half-written stays. Then Ctrl-C ends the process by its signal, as
// a shell expects of any program it runs; the other two end it with 255.
TEST(OnARealMachine, SignalsEndTheRunThroughTheExitProcedure) {
  const std::string detail = "Must be one of the following:  NLR";
  const std::string long_value(78, 'x');
  struct Row {
    const char* name;
    int signal;
    std::string line;
    rlim_t file_size_limit;  // 0: the record cannot be written
    bool record;             // DEBUG.TXT holds the CRASH record afterwards
    std::string headline;
  };
  const Row rows[] = {
      {"SIGINT in the pause", SIGINT, "/jQ", RLIM_INFINITY, true, "Invalid /J value"},
      {"SIGTERM in the pause", SIGTERM, "/jQ", RLIM_INFINITY, true, "Invalid /J value"},
      {"SIGHUP in the pause", SIGHUP, "/jQ", RLIM_INFINITY, true, "Invalid /J value"},
      {"SIGINT in the key wait", SIGINT, "/i" + long_value, 0, false, ""},
      {"SIGTERM in the key wait", SIGTERM, "/i" + long_value, 0, false, ""},
      {"SIGHUP in the key wait", SIGHUP, "/i" + long_value, 0, false, ""},
  };
  for (const Row& row : rows) {
    const TempFolder folder;
    Launch launch;
    launch.file_size_limit = row.file_size_limit;
    // The pause follows the record's flush into the log's temporary file;
    // the key wait follows the failure line on the bottom row.
    const bool in_pause = row.record;
    const fs::path& where = folder.Path();
    auto ready = [in_pause, &where](const std::string& shown) {
      if (!in_pause) return shown.find("BUG") != std::string::npos;
      for (const auto& entry : fs::directory_iterator(where)) {
        if (entry.is_regular_file() && entry.file_size() > 0) return true;
      }
      return false;
    };
    std::string shown;
    const Ended ended = RunOnTerminalUntil(where, row.line, ready, row.signal, shown, launch);
    if (row.signal == SIGINT) {
      EXPECT_EQ(ended.signal, SIGINT) << row.name;
    } else {
      EXPECT_EQ(ended.signal, 0) << row.name;
      EXPECT_EQ(ended.exit_code, 255) << row.name;
    }
    EXPECT_TRUE(shown.ends_with("\x1b[0m\x1b[?25h"))
        << row.name << ": the terminal gets its colours and cursor back";
    if (row.record) {
      EXPECT_EQ(ReadFile(folder / "DEBUG.TXT"), CrashRecord(row.headline, detail)) << row.name;
      EXPECT_EQ(Listing(folder.Path()), std::set<std::string>{"DEBUG.TXT"}) << row.name;
    } else {
      EXPECT_TRUE(fs::is_empty(folder.Path())) << row.name;
    }
  }
}

}  // namespace
}  // namespace tamrik::testing
