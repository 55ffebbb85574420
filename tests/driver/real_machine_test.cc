// The host program on a real machine, where its files and its runs meet what
// other programs do: runs side by side in one folder, a closed pipe, a
// file-size limit, links, look-alike directories, a directory it cannot
// write, and signals. Each run is the built program in a process of its own.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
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
#include "support/pty_terminal.h"

namespace tamrik::testing {
namespace {

// Runs the program on a pseudo-terminal of 80 by 25 that understands colour.
// As soon as `ready` says so (it sees what the terminal has shown so far),
// `signal` goes to the program; what the terminal showed is kept in `shown`.
// Of `launch`, the file-size limit and the ignored signals apply here.
Outcome RunOnTerminalUntil(const fs::path& folder, const std::string& command_line,
                           const std::function<bool(const std::string&)>& ready, int signal,
                           std::string& shown, const Launch& launch = {}) {
  std::string script = "cd '" + folder.string() + "' && ";
  if (launch.file_size_limit != RLIM_INFINITY) {
    // The shell counts the limit in blocks of 512 bytes.
    script += "ulimit -f " + std::to_string(launch.file_size_limit / 512) + " && ";
  }
  // A signal that the shell ignores stays ignored across exec.
  for (const int number : launch.ignored) script += "trap '' " + std::to_string(number) + " && ";
  script += "exec env -i TERM=xterm";
  for (const std::string& entry : launch.environment) script += " '" + entry + "'";
  script += " '" + launch.program.string() + "' " + command_line;
  PtyTerminal terminal(script);
  Outcome ended;
  if (!terminal.WaitUntil([&] { return ready(terminal.Shown()); })) {
    ADD_FAILURE() << "the run never got ready for the signal; the screen showed:\n"
                  << terminal.Shown();
    terminal.Signal(SIGKILL);
  } else {
    terminal.Signal(signal);
  }
  terminal.WaitForEnd();
  shown = terminal.Shown();
  ended.exit_code = terminal.ExitCode();
  ended.signal = terminal.EndSignal();
  return ended;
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
  Launch in_utf8;
  in_utf8.environment = {"LANG=C.UTF-8"};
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
      // A program folder whose name cannot be given to the program as it is
      // (a backslash would read as a separator, code page 437 holds no euro
      // sign and no stray byte) is an unknown one: the files go to the
      // current folder, never into a look-alike.
      {"the program in a folder named bs\\q, a folder bs/q beside it",
       {{"bs/q/OTHER.TXT", ""}},
       "/vA",
       beside_the_program,
       0,
       {{"SETVAR.BAT", a}, {"bs/q/SETVAR.BAT", {}}, {"bs\\q/SETVAR.BAT", {}}},
       "",
       "bs\\q/tamrik"},
      {"the program in a folder named bs\\q: its record",
       {{"bs/q/OTHER.TXT", ""}},
       "/jQ",
       beside_the_program,
       255,
       {{"DEBUG.TXT", bad_j}, {"bs/q/DEBUG.TXT", {}}, {"bs\\q/DEBUG.TXT", {}}},
       "",
       "bs\\q/tamrik"},
      {"the program in a folder with a euro sign in its name",
       {},
       "/vA",
       in_utf8,
       0,
       {{"SETVAR.BAT", a}, {"eur\u20ac/SETVAR.BAT", {}}},
       "",
       "eur\u20ac/tamrik"},
      {"the program in a folder with a byte that is not UTF-8 in its name",
       {},
       "/vA",
       in_utf8,
       0,
       {{"SETVAR.BAT", a}, {"x\xff/SETVAR.BAT", {}}},
       "",
       "x\xff/tamrik"},
      {"/b names a folder Data beside a file DATA",
       {{"Data/OTHER.TXT", ""}, {"DATA", ""}, {"work/OTHER.TXT", ""}},
       "/vA /b../data",
       {},
       0,
       {{"Data/SETVAR.BAT", a}, {"DATA", ""}},
       "",
       "",
       "work"},
      {"a temporary file of an ended process is removed",
       {{".SETVAR.BAT.999999999.0", "left behind"}},
       "/vA",
       {},
       0,
       {{"SETVAR.BAT", a}}},
      {"so is one of DEBUG.TXT",
       {{".DEBUG.TXT.999999999.3", "left behind"}},
       "/jQ",
       {},
       255,
       {{"DEBUG.TXT", bad_j}}},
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
  std::vector<std::future<Outcome>> runs;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    runs.push_back(std::async(std::launch::async, RunTamrik, folders[i] / rows[i].where,
                              Words(lines[i]), launches[i]));
  }
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const Row& row = rows[i];
    const TempFolder& folder = folders[i];
    const std::string& line = lines[i];
    const Outcome ended = runs[i].get();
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

// A CRASH record that cannot be written ends the run with the run-time error
// of its failure: the same code for a short record, which waits in the
// file's buffer until the close, and a long one, which meets the failure in
// the write. The earlier DEBUG.TXT stays and nothing is left behind.
TEST(OnARealMachine, AnUnwritableRecordEndsWithOneCodeWhateverItsLength) {
  enum class Way { kReadOnly, kDirectory, kFullDisk };
  struct Row {
    const char* name;
    Way way;
    int exit_code;
  };
  const Row rows[] = {
      {"a read-only DEBUG.TXT", Way::kReadOnly, 5},
      {"a directory named DEBUG.TXT", Way::kDirectory, 5},
      {"a full disk", Way::kFullDisk, 101},
  };
  const std::string lines[] = {"/jQ", "/i" + std::string(78, 'x')};
  for (const Row& row : rows) {
    for (const std::string& line : lines) {
      const std::string name = std::string(row.name) + ", " + line;
      const TempFolder folder;
      Launch launch;
      if (row.way == Way::kDirectory) {
        fs::create_directory(folder / "DEBUG.TXT");
      } else {
        WriteFile(folder / "DEBUG.TXT", kEarlierLog);
      }
      if (row.way == Way::kReadOnly) fs::permissions(folder / "DEBUG.TXT", fs::perms::owner_read);
      if (row.way == Way::kFullDisk) launch.file_size_limit = 0;
      const Outcome ended = RunTamrik(folder.Path(), Words(line), launch);
      EXPECT_EQ(ended.signal, 0) << name;
      EXPECT_EQ(ended.exit_code, row.exit_code) << name << "\n" << ended.standard_error;
      const std::string code = (row.exit_code < 10 ? "00" : "") + std::to_string(row.exit_code);
      EXPECT_TRUE(std::regex_match(
          ended.standard_output,
          std::regex("Runtime error " + code + " at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
          << name << ": " << ended.standard_output;
      if (row.way != Way::kDirectory) {
        EXPECT_EQ(ReadFile(folder / "DEBUG.TXT"), kEarlierLog) << name;
      }
      EXPECT_EQ(HiddenNames(folder.Path()), std::vector<std::string>{}) << name;
    }
  }
}

// Starts the program in `folder` with NullDir set; the future holds how it
// ended.
std::future<Outcome> Start(const fs::path& folder, const std::string& command_line) {
  return std::async(std::launch::async, RunTamrik, folder, Words(command_line), Launch{});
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
  std::vector<std::future<Outcome>> failing;
  for (const Failure& failure : failures) {
    records.insert(CrashRecord(failure.headline, failure.detail));
    failing.push_back(Start(folder.Path(), failure.line));
  }

  constexpr int kRounds = 100;
  int mixed = 0;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<std::future<Outcome>> runs;
    for (const std::string& value : values)
      runs.push_back(Start(folder.Path(), "/v" + value + " /b@"));
    for (auto& run : runs) EXPECT_EQ(run.get().exit_code, 0) << "round " << round;
    const std::string batch = ReadFile(folder / "SETVAR.BAT").value_or("(none)");
    if (!batch_files.contains(batch)) {
      ++mixed;
      ADD_FAILURE() << "round " << round << ": SETVAR.BAT holds\n" << batch;
    }
    if (mixed > 3) break;  // enough said
  }
  for (auto& run : failing) EXPECT_EQ(run.get().exit_code, 255);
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
    const Outcome ended = RunTamrik(folder / "work", Words(row.line), launch);
    fs::permissions(folder / "bin", perms::owner_write, fs::perm_options::add);
    if (ended.exit_code == kCannotDropPrivileges) {
      GTEST_SKIP() << "the tests run as root, and this process may not become the user nobody";
    }
    EXPECT_EQ(ended.exit_code, row.exit_code) << row.line << "\n" << ended.standard_error;
    EXPECT_EQ(ReadFile(folder / "work" / row.file), row.bytes) << row.line;
    EXPECT_EQ(Listing(folder / "bin"), std::set<std::string>{"tamrik"}) << row.line;
  }
}

// With standard output a pipe, what was asked for (the help, the version)
// goes there as lines of text, and asking by name is a success that writes
// no file; a failure still goes to standard error.
TEST(OnARealMachine, HelpAndVersionGoToStandardOutput) {
  struct Row {
    std::string line;
    int exit_code;
    std::string output;  // the whole of it, or its start for the help
    bool failure;        // a message on standard error and a DEBUG.TXT
  };
  const std::string help = "        Tamrik v" TAMRIK_VERSION_TEXT;
  const Row rows[] = {
      {"--help", 0, help, false}, {"-h", 0, help, false},
      {"-?", 0, help, false},     {"--version", 0, "tamrik " TAMRIK_VERSION_TEXT "\n", false},
      {"/?", 255, help, false},   {"/jX", 255, "", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    const TempFolder folder;
    const Outcome ended = RunTamrik(folder.Path(), Words(row.line));
    EXPECT_EQ(ended.exit_code, row.exit_code);
    if (row.output == help) {
      EXPECT_EQ(ended.standard_output.find(help), 0u) << ended.standard_output;
      EXPECT_NE(ended.standard_output.find("\nReturns:  000 = okay; 255 = error\n"),
                std::string::npos);
    } else {
      EXPECT_EQ(ended.standard_output, row.output);
    }
    EXPECT_EQ(ended.standard_error.empty(), !row.failure) << ended.standard_error;
    EXPECT_EQ(Listing(folder.Path()).count("DEBUG.TXT"), row.failure ? 1u : 0u);
    EXPECT_EQ(Listing(folder.Path()).size(), row.failure ? 1u : 0u);
  }
}

// SIGINT (Ctrl-C), SIGTERM, SIGHUP and SIGQUIT end the run through its exit
// procedure wherever it waits: in the second's pause after an error message,
// or in the key wait of a record that could not be written. The terminal gets
// its colours and cursor back, the record is in place before the pause (so
// even SIGKILL there leaves it) and nothing half-written stays. Then Ctrl-C
// ends the process by its signal, as a shell expects of any program it runs;
// the others end it with 255, also in the key wait, where the run would
// otherwise have gone on to its run-time error. A signal that the program was
// started with ignored stays ignored: the run ends as it would have.
TEST(OnARealMachine, SignalsEndTheRunThroughTheExitProcedure) {
  const std::string detail = "Must be one of the following:  NLR";
  const std::string long_value(78, 'x');
  struct Row {
    const char* name;
    int signal;
    std::string line;
    rlim_t file_size_limit;  // 0: the record cannot be written
    bool record;             // DEBUG.TXT holds the CRASH record afterwards
    int exit_code;           // -1: the process ends by the signal
    std::vector<int> ignored = {};
  };
  const Row rows[] = {
      {"SIGINT in the pause", SIGINT, "/jQ", RLIM_INFINITY, true, -1},
      {"SIGTERM in the pause", SIGTERM, "/jQ", RLIM_INFINITY, true, 255},
      {"SIGHUP in the pause", SIGHUP, "/jQ", RLIM_INFINITY, true, 255},
      {"SIGQUIT in the pause", SIGQUIT, "/jQ", RLIM_INFINITY, true, 255},
      {"SIGKILL in the pause", SIGKILL, "/jQ", RLIM_INFINITY, true, -1},
      {"SIGINT ignored at the start", SIGINT, "/jQ", RLIM_INFINITY, true, 255, {SIGINT}},
      {"SIGQUIT ignored at the start", SIGQUIT, "/jQ", RLIM_INFINITY, true, 255, {SIGQUIT}},
      {"SIGINT in the key wait", SIGINT, "/i" + long_value, 0, false, -1},
      {"SIGTERM in the key wait", SIGTERM, "/i" + long_value, 0, false, 255},
      {"SIGHUP in the key wait", SIGHUP, "/i" + long_value, 0, false, 255},
      {"SIGQUIT in the key wait", SIGQUIT, "/i" + long_value, 0, false, 255},
  };
  for (const Row& row : rows) {
    const TempFolder folder;
    Launch launch;
    launch.file_size_limit = row.file_size_limit;
    launch.ignored = row.ignored;
    // The pause follows the record's move into place; the key wait follows
    // the failure line on the bottom row.
    const bool in_pause = row.record;
    const fs::path& where = folder.Path();
    auto ready = [in_pause, &where](const std::string& shown) {
      if (!in_pause) return shown.find("BUG") != std::string::npos;
      return fs::exists(where / "DEBUG.TXT");
    };
    std::string shown;
    const Outcome ended = RunOnTerminalUntil(where, row.line, ready, row.signal, shown, launch);
    if (row.exit_code < 0) {
      EXPECT_EQ(ended.signal, row.signal) << row.name;
    } else {
      EXPECT_EQ(ended.signal, 0) << row.name;
      EXPECT_EQ(ended.exit_code, row.exit_code) << row.name;
    }
    if (row.signal != SIGKILL) {
      EXPECT_TRUE(shown.ends_with("\x1b[0m\x1b[?25h"))
          << row.name << ": the terminal gets its colours and cursor back";
    }
    if (row.record) {
      EXPECT_EQ(ReadFile(folder / "DEBUG.TXT"), CrashRecord("Invalid /J value", detail))
          << row.name;
      EXPECT_EQ(Listing(folder.Path()), std::set<std::string>{"DEBUG.TXT"}) << row.name;
    } else {
      EXPECT_TRUE(fs::is_empty(folder.Path())) << row.name;
    }
  }
}

// The move of SETVAR.BAT into its place is the point of no return. A stop
// signal that comes while the new file is being written cancels the run: the
// earlier file stays and the temporary file goes. One that comes while the
// file is being moved no longer undoes anything: the run has succeeded.
// strace holds the program in the system call for a while, long enough to
// send the signal then.
TEST(OnARealMachine, ASignalCancelsTheRunOnlyBeforeTheFileIsInPlace) {
  if (!fs::exists("/usr/bin/strace")) GTEST_SKIP() << "strace is not installed";
  struct Row {
    const char* call;  // the system call that is held
    int signal;
    int exit_code;  // -1: the process ends by the signal
    bool replaced;
  };
  const Row rows[] = {
      {"write", SIGTERM, 255, false}, {"write", SIGHUP, 255, false}, {"write", SIGQUIT, 255, false},
      {"write", SIGINT, -1, false},   {"rename", SIGTERM, 0, true},  {"rename", SIGINT, 0, true},
      {"rename", SIGHUP, 0, true},
  };
  for (const Row& row : rows) {
    const std::string name = std::string(row.call) + " " + strsignal(row.signal);
    const TempFolder folder;
    const TempFolder trace_folder;
    const fs::path trace = trace_folder / "trace.txt";
    WriteFile(folder / "SETVAR.BAT", kEarlierBatch);
    Launch launch;
    launch.program = "/usr/bin/strace";
    const std::string call = row.call;
    const std::string line = "-o " + trace.string() + " -e trace=" + call + " -e inject=" + call +
                             ":delay_enter=1500000 " + kProgram + " /vNEW /b@";
    auto run = std::async(std::launch::async,
                          [&] { return RunTamrik(folder.Path(), Words(line), launch); });
    // The held call shows in the trace as it begins; the temporary file's
    // name carries the number of the process to signal.
    pid_t program = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (program == 0 && std::chrono::steady_clock::now() < deadline) {
      if (ReadFile(trace).value_or("").find(call + "(") != std::string::npos) {
        for (const std::string& hidden : HiddenNames(folder.Path())) {
          const std::string file = fs::path(hidden).filename().string();
          program = static_cast<pid_t>(std::stol(file.substr(file.find('.', 1) + 5)));
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(program, 0) << name << ": the held call never came";
    kill(program, row.signal);
    const Outcome ended = run.get();
    if (row.exit_code < 0) {
      EXPECT_EQ(ended.signal, row.signal) << name;
    } else {
      EXPECT_EQ(ended.signal, 0) << name;
      EXPECT_EQ(ended.exit_code, row.exit_code) << name << "\n" << ended.standard_error;
    }
    EXPECT_EQ(ReadFile(folder / "SETVAR.BAT"),
              row.replaced ? BatchFile("SET X=NEW") : kEarlierBatch)
        << name;
    EXPECT_EQ(HiddenNames(folder.Path()), std::vector<std::string>{}) << name;
  }
}

// The lines of a trace that strace wrote (-f: each begins with the process
// number) for the calls named `call` (for every call when empty), in their
// order.
std::vector<std::string> TracedCalls(const fs::path& trace, const std::string& call) {
  std::vector<std::string> calls;
  const std::string text = ReadFile(trace).value_or("");
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string entry = text.substr(at, end - at);
    // Signals and the end show as "--- SIGTERM ..." and "+++ exited ...".
    const bool is_call = entry.find('(') != std::string::npos &&
                         entry.find(" ---") == std::string::npos &&
                         entry.find(" +++") == std::string::npos;
    if (is_call && (call.empty() || entry.find(" " + call + "(") != std::string::npos)) {
      calls.push_back(entry);
    }
    at = end + 1;
  }
  return calls;
}

// One run under strace with the `when`-th call of `call` held for `hold`
// microseconds before it runs: as soon as that call has begun, `signal` goes
// to the program.
Outcome RunWithCallHeld(const fs::path& folder, const std::string& arguments,
                        const std::string& call, std::size_t when, int signal, Launch launch = {},
                        unsigned hold = 300000) {
  const TempFolder trace_folder;
  const fs::path trace = trace_folder / "trace.txt";
  const std::string program = launch.program.string();
  launch.program = "/usr/bin/strace";
  const std::string line = "-f -o " + trace.string() + " -e trace=" + call + " -e inject=" + call +
                           ":delay_enter=" + std::to_string(hold) +
                           ":when=" + std::to_string(when) + " " + program + " " + arguments;
  auto run = std::async(std::launch::async, [&] { return RunTamrik(folder, Words(line), launch); });
  pid_t held = 0;
  while (held == 0 && run.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
    const std::vector<std::string> calls = TracedCalls(trace, call);
    if (calls.size() >= when) held = static_cast<pid_t>(std::stol(calls[when - 1]));
  }
  EXPECT_NE(held, 0) << call << " #" << when << " was never held";
  if (held != 0) kill(held, signal);
  return run.get();
}

// Which call of each kind a failed run makes on its record: the number, among
// the calls of that kind, of the openat that makes the temporary DEBUG.TXT,
// of the first write and close on it, of the first getdents64 (the look for
// leftovers) and of the rename that puts it in place. Found by a run under
// strace in a folder that holds what `folder` holds.
std::map<std::string, std::size_t> RecordCalls(const Files& before, const std::string& arguments) {
  const TempFolder folder;
  Put(folder.Path(), before);
  const TempFolder trace_folder;
  const fs::path trace = trace_folder / "trace.txt";
  Launch launch;
  launch.program = "/usr/bin/strace";
  RunTamrik(folder.Path(),
            Words("-f -o " + trace.string() + " -e trace=openat,write,close,getdents64,rename " +
                  kProgram + " " + arguments),
            launch);
  // Each call's number among the calls of its kind, in the trace's order.
  std::map<std::string, std::size_t> counts;
  std::map<std::string, std::size_t> numbers;
  std::string fd;  // the temporary file's, once it is made
  for (const std::string& entry : TracedCalls(trace, "")) {
    const std::size_t name = entry.find_first_not_of(' ', entry.find(' '));
    const std::string call = entry.substr(name, entry.find('(') - name);
    const std::size_t number = ++counts[call];
    const bool ours =
        (call == "openat" || call == "rename") && entry.find("\".DEBUG.TXT.") != std::string::npos;
    const bool on_it = !fd.empty() && (entry.find("write(" + fd + ",") != std::string::npos ||
                                       entry.find("close(" + fd + ")") != std::string::npos);
    if ((ours || on_it || call == "getdents64") && numbers.count(call) == 0) {
      numbers[call] = number;
    }
    if (call == "openat" && ours) fd = entry.substr(entry.rfind("= ") + 2);
  }
  EXPECT_EQ(numbers.size(), 5u) << "the record's calls were not all found";
  return numbers;
}

// A stop signal ends a failed run as documented at whatever system call it
// comes: with 255, or by SIGINT after Ctrl-C, and DEBUG.TXT either the one
// from before or the new record, never a run-time error of a file closed
// twice. Each row holds one call of the record's making (the pause and the
// key wait come in the test above) and sends the signal while it is held.
TEST(OnARealMachine, AStopSignalAtAnyCallOfAFailedRunEndsItAsDocumented) {
  if (!fs::exists("/usr/bin/strace")) GTEST_SKIP() << "strace is not installed";
  const Files before = {{"SETVAR.BAT", kEarlierBatch}, {"DEBUG.TXT", kEarlierLog}};
  const std::string record = CrashRecord("Invalid /J value", "Must be one of the following:  NLR");
  const std::map<std::string, std::size_t> calls = RecordCalls(before, "/jQ /b@");
  for (const auto& [call, when] : calls) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
      const std::string name = call + " #" + std::to_string(when) + ", " + strsignal(signal);
      const TempFolder folder;
      Put(folder.Path(), before);
      const Outcome ended = RunWithCallHeld(folder.Path(), "/jQ /b@", call, when, signal);
      if (signal == SIGINT) {
        EXPECT_EQ(ended.signal, SIGINT) << name << "\n" << ended.standard_output;
      } else {
        EXPECT_EQ(ended.signal, 0) << name;
        EXPECT_EQ(ended.exit_code, 255) << name << "\n" << ended.standard_output;
      }
      const std::string log = ReadFile(folder / "DEBUG.TXT").value_or("");
      EXPECT_TRUE(log == kEarlierLog || log == record) << name << ": DEBUG.TXT holds " << log;
      EXPECT_EQ(ReadFile(folder / "SETVAR.BAT"), kEarlierBatch) << name;
      EXPECT_EQ(HiddenNames(folder.Path()), std::vector<std::string>{}) << name;
    }
  }
}

// A temporary file whose writer still holds its lock is never removed,
// whatever its name says of the writer's process: here the process number in
// the name is one that no process has, and the lock is the test's own.
TEST(OnARealMachine, ALockedTemporaryFileIsLeftToItsWriter) {
  const TempFolder folder;
  const std::string live = ".SETVAR.BAT.999999999.0";
  WriteFile(folder / live, "being written");
  const int writer = open((folder / live).c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(flock(writer, LOCK_EX | LOCK_NB), 0);
  const Outcome ended = RunTamrik(folder.Path(), {"/vA", "/b@"});
  EXPECT_EQ(ended.exit_code, 0) << ended.standard_error;
  EXPECT_EQ(ReadFile(folder / live), "being written") << "the live writer's file was removed";
  close(writer);
  // Once its writer is gone, the next run clears it.
  EXPECT_EQ(RunTamrik(folder.Path(), {"/vB", "/b@"}).exit_code, 0);
  EXPECT_EQ(HiddenNames(folder.Path()), std::vector<std::string>{});
  EXPECT_EQ(ReadFile(folder / "SETVAR.BAT"), BatchFile("SET X=B"));
}

// A run in a PID namespace of its own (a container that shares the folder)
// is held just before it moves its SETVAR.BAT into place while a run outside
// it makes its own SETVAR.BAT there. Its process number means another process, or none, to
// the run outside; the held run still finishes, and its file comes last.
TEST(OnARealMachine, ARunInAnotherPidNamespaceKeepsItsTemporaryFile) {
  if (!fs::exists("/usr/bin/strace") || !fs::exists("/usr/bin/unshare")) {
    GTEST_SKIP() << "strace or unshare is not installed";
  }
  // Inside, the held run gets a process number that no process has outside.
  int free = 32000;
  while (free > 300 && fs::exists("/proc/" + std::to_string(free))) --free;
  const TempFolder folder;
  const TempFolder trace_folder;
  const fs::path trace = trace_folder / "trace.txt";
  Launch inside;
  inside.program = "/usr/bin/unshare";
  inside.who = RunAs::kRoot;
  const std::string held_run =
      "echo " + std::to_string(free - 1) +
      " > /proc/sys/kernel/ns_last_pid && exec /usr/bin/strace -f -o " + trace.string() +
      " -e trace=rename -e inject=rename:delay_enter=1000000:when=1 " + kProgram + " /vA /b@";
  const std::vector<std::string> arguments = {"--pid",   "--fork", "--mount-proc",
                                              "/bin/sh", "-c",     held_run};
  auto held =
      std::async(std::launch::async, [&] { return RunTamrik(folder.Path(), arguments, inside); });
  while (TracedCalls(trace, "rename").empty() &&
         held.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
  }
  ASSERT_EQ(HiddenNames(folder.Path()).size(), 1u) << "the held run's temporary file";
  const Outcome outside = RunTamrik(folder.Path(), {"/vB", "/b@"});
  EXPECT_EQ(outside.exit_code, 0) << outside.standard_error;
  EXPECT_EQ(ReadFile(folder / "SETVAR.BAT"), BatchFile("SET X=B"));
  const Outcome ended = held.get();
  EXPECT_EQ(ended.exit_code, 0) << ended.standard_output << ended.standard_error;
  EXPECT_EQ(ReadFile(folder / "SETVAR.BAT"), BatchFile("SET X=A"));
  EXPECT_EQ(HiddenNames(folder.Path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace tamrik::testing
