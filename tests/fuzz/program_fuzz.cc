// Fuzz target (libFuzzer): arbitrary command tails through the whole
// program, from the command line to the SET line, many runs in one process.
// What every run must show:
//
// - no crash and no undefined behaviour (the sanitizers see to that);
// - exit code 0 or 255, nothing else (no run-time error);
// - exit code 0: SETVAR.BAT holds exactly two lines ended by CR LF, the first
//   "@ECHO OFF", the second "SET " and an assignment in which no "<", ">" or
//   "|" stands and every "%" is doubled, and whose name, up to the first
//   "=", is the variable that the switches named; DEBUG.TXT is not written;
// - exit code 0 for an answer (--help, --version): neither file written;
// - exit code 255: SETVAR.BAT is byte for byte what it was before the run,
//   and either the help screen was shown (the screen was cleared) and
//   DEBUG.TXT not written, or DEBUG.TXT holds exactly one CRASH record line;
// - a command line that the platform marked as faulty (cut, a blank inside
//   a parameter, a quote) never writes SETVAR.BAT. An input whose first byte
//   is 01h to 03h stands for such a line: the byte names the fault, the rest
//   is the tail.
//
// Where the files go: the runs happen in a temporary folder of their own,
// which is the current directory, with NullDir set, so that SETVAR.BAT and
// DEBUG.TXT land there. A /b switch could name any directory, so before each
// run the letter after every "/" that is a "b" or "B" is replaced by "x":
// /b turns into a switch the program does not know and ignores, and nothing
// is written outside the folder. The places /b names are covered by the
// program tests.
//
// Each run starts like a new program: the switch values, the command text and
// the batch file's name are set back to their load values. The start-up
// environment is settled once, before the first run (as it records the
// screen it found), and whatever exit procedure the program's start-up
// installed then is put back before every run, so the runs end through the
// program's own exit procedures. The end of the program jumps back here
// through the host's instead_of_exit hook rather than ending the process.
#include <setjmp.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "console/start_up.h"
#include "driver/batch_file.h"
#include "driver/program.h"
#include "driver/settings.h"
#include "platform/emulated/emulated_pc.h"
#include "platform/emulated/runtime.h"
#include "platform/entry.h"
#include "platform/host/runtime.h"
#include "platform/program_end.h"
#include "support/files.h"

using namespace tamrik;

namespace {

jmp_buf back_to_driver;
int exit_code = -1;
std::string folder;
// What the program's start-up installed as its exit procedure.
platform::ExitProcedure program_exit = nullptr;

// The faults that an input's first byte stands for, from 01h on.
constexpr platform::TailFault kFaults[] = {
    platform::TailFault::kCut, platform::TailFault::kBlankInParameter, platform::TailFault::kQuote};

[[noreturn]] void BackToDriver(std::uint8_t code) {
  exit_code = code;
  longjmp(back_to_driver, 1);
}

void RemoveFolder() {
  unlink((folder + "/SETVAR.BAT").c_str());
  unlink((folder + "/DEBUG.TXT").c_str());
  rmdir(folder.c_str());
}

std::string Printable(const std::string& bytes) {
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127 && c != '\\') {
      text += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      text += escaped;
    }
  }
  return text;
}

[[noreturn]] void Fail(const std::string& tail, const char* broken, const std::string& shown) {
  std::fprintf(stderr, "\n*** %s\n    command tail: \"%s\"\n    exit code: %d\n    %s\n", broken,
               Printable(tail).c_str(), exit_code, Printable(shown).c_str());
  RemoveFolder();
  std::abort();
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

void CheckBatchFile(const std::string& tail, const std::optional<std::string>& batch) {
  if (!batch) Fail(tail, "exit code 0 without SETVAR.BAT", "");
  const std::string& file = *batch;
  const std::string first = "@ECHO OFF\r\nSET ";
  if (file.compare(0, first.size(), first) != 0 || !file.ends_with("\r\n")) {
    Fail(tail, "SETVAR.BAT is not \"@ECHO OFF\" and a SET line", file);
  }
  if (Count(file, "\r") != 2 || Count(file, "\n") != 2 || Count(file, "\x1A") != 0) {
    Fail(tail, "SETVAR.BAT does not hold exactly two lines", file);
  }
  const std::string assignment = file.substr(first.size(), file.size() - first.size() - 2);
  if (assignment.find_first_of("<>|") != std::string::npos) {
    Fail(tail, "the SET line redirects or pipes", file);
  }
  // The batch interpreter ends the name at the first "=": that must be the
  // whole name that the run was given, with its "%" doubled.
  std::string name;
  for (const char c : std::string(Settings.VarName.Chars(), Settings.VarName.Length())) {
    name += c == '%' ? "%%" : std::string(1, c);
  }
  if (assignment.substr(0, assignment.find('=')) != name) {
    Fail(tail, "the SET line sets another variable than the one named", file);
  }
  std::size_t run = 0;
  for (const char c : assignment + ' ') {
    if (c == '%') {
      ++run;
      continue;
    }
    if (run % 2 != 0) Fail(tail, "a \"%\" in the SET line is not doubled", file);
    run = 0;
  }
}

void CheckCrashRecord(const std::string& tail, const std::string& log) {
  const std::string start =
      "CRASH\xB0\xB0\xB0\xB0"
      "255/";
  if (log.compare(0, start.size(), start) != 0 || !log.ends_with("\r\n") ||
      Count(log, "\r\n") != 1 || log.size() > 257) {
    Fail(tail, "DEBUG.TXT is not one CRASH record line", log);
  }
}

bool ScreenWasCleared() {
  const emulated::PcState& pc = emulated::Pc();
  for (std::size_t i = 0; i < pc.event_count; ++i) {
    if (pc.events[i].kind == emulated::EventKind::kClearScreen) return true;
  }
  return false;
}

// The target works in a folder of its own, but libFuzzer reads its
// arguments only after this start-up: corpus folders, the dictionary and the
// artifact prefix given relative to the folder the command was typed in are
// made absolute first, and crash inputs go there too unless a prefix is given.
void ResolvePathArguments(int* argc, char*** argv) {
  static std::vector<std::string> kept;
  static std::vector<char*> pointers;
  std::error_code ignored;
  const std::filesystem::path start = std::filesystem::current_path(ignored);
  const auto absolute = [&](const std::string& path) {
    return path.empty() ? path : (start / path).lexically_normal().string();
  };
  bool has_artifact_prefix = false;
  kept.push_back((*argv)[0]);
  for (int i = 1; i < *argc; ++i) {
    std::string argument = (*argv)[i];
    if (argument.empty() || argument[0] != '-') {
      argument = absolute(argument);
    } else {
      for (const std::string flag : {"-dict=", "-artifact_prefix=", "-exact_artifact_path="}) {
        if (!argument.starts_with(flag)) continue;
        const bool folder_prefix = argument.ends_with("/");
        argument = flag + absolute(argument.substr(flag.size())) + (folder_prefix ? "/" : "");
        if (flag == "-artifact_prefix=") has_artifact_prefix = true;
      }
    }
    kept.push_back(argument);
  }
  if (!has_artifact_prefix) kept.push_back("-artifact_prefix=" + start.string() + "/");
  for (std::string& argument : kept) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  *argc = static_cast<int>(kept.size());
  *argv = pointers.data();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  ResolvePathArguments(argc, argv);
  // A memory file system where there is one: the runs create and read files
  // thousands of times a second.
  char in_memory[] = "/dev/shm/tamrik-fuzz-XXXXXX";
  char on_disk[] = "/tmp/tamrik-fuzz-XXXXXX";
  char* name = mkdtemp(in_memory);
  if (name == nullptr) name = mkdtemp(on_disk);
  if (name == nullptr || chdir(name) != 0) {
    std::perror("tamrik fuzz: no folder of its own");
    std::exit(1);
  }
  folder = name;
  std::atexit(RemoveFolder);

  static emulated::PcState* const pc = new emulated::PcState();
  emulated::ResetPc(*pc, emulated::PcSetup{});
  emulated::AttachPc(pc);
  emulated::Emulated().program_path = "C:\\TOOLS\\TAMRIK.EXE";
  emulated::Emulated().environment = {"NULLDIR=1"};
  // The PC's setup leaves it off the clock: the fatal exit's pause only logs.
  host::Host().instead_of_exit = BackToDriver;
  emulated::StartConsole();
  InitEnvironment();
  program_exit = platform::ExitProc;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string tail(reinterpret_cast<const char*>(data), size < 1024 ? size : 1024);
  platform::TailFault fault = platform::TailFault::kNone;
  const std::size_t fault_number = tail.empty() ? 0 : static_cast<unsigned char>(tail[0]);
  if (fault_number >= 1 && fault_number <= std::size(kFaults)) {
    fault = kFaults[fault_number - 1];
    tail.erase(0, 1);
  }
  for (std::size_t i = 0; i + 1 < tail.size(); ++i) {
    if (tail[i] == '/' && (tail[i + 1] == 'b' || tail[i + 1] == 'B')) tail[i + 1] = 'x';
  }
  emulated::Emulated().command_tail = TextView(tail.data(), static_cast<unsigned>(tail.size()));
  emulated::Emulated().tail_fault = fault;
  emulated::Emulated().answer = false;

  Settings = SettingsRecord{};
  CommandTail = {};
  // Every run starts with an empty event log and the cursor at the top left,
  // as after CLS: at the bottom row each line end would scroll the whole
  // screen, which costs more than the rest of the run.
  emulated::Pc().event_count = 0;
  emulated::Pc().events_dropped = false;
  emulated::StoreByte(emulated::Pc(), emulated::kBiosDataSegment, emulated::kBdaCursorColumn, 0);
  emulated::StoreByte(emulated::Pc(), emulated::kBiosDataSegment, emulated::kBdaCursorRow, 0);

  const std::optional<std::string> batch_before = ReadFile("SETVAR.BAT");
  unlink("DEBUG.TXT");
  exit_code = -1;
  if (setjmp(back_to_driver) == 0) {
    platform::ExitProc = program_exit;
    ProgramEntry();
  }

  const std::optional<std::string> batch = ReadFile("SETVAR.BAT");
  const std::optional<std::string> log = ReadFile("DEBUG.TXT");
  if (fault != platform::TailFault::kNone && batch != batch_before) {
    Fail(tail, "a faulty command line wrote SETVAR.BAT", batch.value_or(""));
  }
  if (exit_code == 0 && emulated::Emulated().answer) {
    if (batch != batch_before) Fail(tail, "an answer wrote SETVAR.BAT", batch.value_or(""));
    if (log) Fail(tail, "an answer wrote DEBUG.TXT", *log);
  } else if (exit_code == 0) {
    CheckBatchFile(tail, batch);
    if (log) Fail(tail, "a successful run wrote DEBUG.TXT", *log);
  } else if (exit_code == 255) {
    if (batch != batch_before) Fail(tail, "a failed run changed SETVAR.BAT", batch.value_or(""));
    if (log) {
      CheckCrashRecord(tail, *log);
      if (ScreenWasCleared()) Fail(tail, "the help screen with a CRASH record", *log);
    } else if (!ScreenWasCleared()) {
      Fail(tail, "exit code 255 without the help screen or a CRASH record", "");
    }
  } else {
    Fail(tail, "exit code other than 0 and 255", "");
  }
  return 0;
}
