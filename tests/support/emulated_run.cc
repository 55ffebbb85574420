// The test harness of emulated_run.h: the PC lives in memory shared with a
// forked child, which runs the body with the host run-time set for tests.
#include "support/emulated_run.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <new>

#include "platform/emulated/console.h"
#include "platform/emulated/runtime.h"
#include "platform/host/runtime.h"
#include "platform/host/stop_signals.h"
#include "platform/program_end.h"

namespace tamrik::host {

namespace {

constexpr unsigned kTimeLimitSeconds = 60;

// The PC and what the child reports beside it, in memory shared with it.
struct SharedRun {
  PcState pc;
  bool check_failed;
};

SharedRun* child_run = nullptr;
bool failing_before_run = false;

// The end of every run in the child: a check that failed inside the body is
// passed on to the test in the parent, and the child ends with the exit code
// without the test framework's exit handlers.
[[noreturn]] void EndChild(std::uint8_t exit_code) {
  if (::testing::Test::HasFailure() && !failing_before_run) child_run->check_failed = true;
  std::fflush(nullptr);
  _exit(exit_code);
}

[[noreturn]] void RunChild(SharedRun& shared, const PcConfig& config, int output_fd,
                           const std::function<void()>& body) {
  dup2(output_fd, STDOUT_FILENO);
  close(output_fd);
  alarm(kTimeLimitSeconds);
  if (!config.current_folder.empty() && chdir(config.current_folder.c_str()) != 0) {
    ADD_FAILURE() << "cannot work in " << config.current_folder;
  }
  child_run = &shared;
  emulated::AttachPc(&shared.pc);
  emulated::RunState& state = emulated::Emulated();
  state = emulated::RunState{};
  state.raw_tail =
      TextView(config.command_tail.data(), static_cast<unsigned>(config.command_tail.size()));
  state.program_path =
      TextView(config.program_path.data(), static_cast<unsigned>(config.program_path.size()));
  state.environment = config.environment;
  Host() = Runtime{};
  Host().instead_of_exit = EndChild;
  BlockStopSignals();
  emulated::StartConsole();
  body();
  platform::Halt(0);
}

std::string ReadAll(int fd) {
  std::string text;
  char bytes[4096];
  for (;;) {
    const ssize_t count = read(fd, bytes, sizeof bytes);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    text.append(bytes, static_cast<std::size_t>(count));
  }
  return text;
}

}  // namespace

RunResult RunOnEmulatedPc(const PcConfig& config, const std::function<void()>& body) {
  RunResult result;
  void* memory =
      mmap(nullptr, sizeof(SharedRun), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    ADD_FAILURE() << "no shared memory for the emulated PC";
    return result;
  }
  const std::shared_ptr<SharedRun> shared(new (memory) SharedRun,
                                          [](SharedRun* run) { munmap(run, sizeof(SharedRun)); });
  result.pc_ = std::shared_ptr<PcState>(shared, &shared->pc);
  PcState& pc = shared->pc;
  emulated::ResetPc(pc, config);
  if (config.keys.size() > sizeof pc.typed_keys) {
    ADD_FAILURE() << "more keys typed ahead than the keyboard buffer holds";
    return result;
  }
  for (const char key : config.keys) pc.typed_keys[pc.typed_count++] = key;

  int output[2];
  if (pipe(output) != 0) {
    ADD_FAILURE() << "no pipe for the child's standard output";
    return result;
  }
  failing_before_run = ::testing::Test::HasFailure();
  std::fflush(nullptr);  // or the child would write the test's buffered output again
  const pid_t child = fork();
  if (child == 0) {
    close(output[0]);
    RunChild(*shared, config, output[1], body);
  }
  close(output[1]);
  if (child < 0) {
    close(output[0]);
    ADD_FAILURE() << "fork failed";
    return result;
  }
  result.standard_output = ReadAll(output[0]);
  close(output[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) {
    result.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    ADD_FAILURE() << "the emulated run was ended by signal " << WTERMSIG(status)
                  << (WTERMSIG(status) == SIGALRM ? " (it ran past the time limit)" : "")
                  << "; its output:\n"
                  << result.standard_output;
  }
  if (shared->check_failed) {
    ADD_FAILURE() << "a check inside the emulated run failed; its output:\n"
                  << result.standard_output;
  }
  return result;
}

std::uint16_t RunResult::Cell(unsigned column, unsigned row) const {
  return ReadWord(*pc_, ScreenSegment(*pc_), emulated::CellOffset(row - 1, column - 1));
}

char RunResult::Char(unsigned column, unsigned row) const {
  return static_cast<char>(Cell(column, row) & 0xFF);
}

std::uint8_t RunResult::Attr(unsigned column, unsigned row) const {
  return static_cast<std::uint8_t>(Cell(column, row) >> 8);
}

std::string RunResult::RowText(unsigned row) const {
  std::string text;
  for (unsigned column = 1; column <= emulated::kScreenColumns; ++column) text += Char(column, row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::uint8_t RunResult::CursorColumn() const {
  return static_cast<std::uint8_t>(
      ReadByte(*pc_, emulated::kBiosDataSegment, emulated::kBdaCursorColumn) + 1);
}

std::uint8_t RunResult::CursorRow() const {
  return static_cast<std::uint8_t>(
      ReadByte(*pc_, emulated::kBiosDataSegment, emulated::kBdaCursorRow) + 1);
}

std::uint8_t RunResult::TextAttr() const {
  return pc_->text_attr;
}

std::uint8_t RunResult::PeekByte(std::uint16_t segment, std::uint16_t offset) const {
  return ReadByte(*pc_, segment, offset);
}

std::uint16_t RunResult::PeekWord(std::uint16_t segment, std::uint16_t offset) const {
  return ReadWord(*pc_, segment, offset);
}

std::vector<Event> RunResult::Events() const {
  return std::vector<Event>(pc_->events, pc_->events + pc_->event_count);
}

std::vector<Event> RunResult::Events(EventKind kind) const {
  std::vector<Event> kept;
  for (const Event& event : Events()) {
    if (event.kind == kind) kept.push_back(event);
  }
  return kept;
}

}  // namespace tamrik::host
