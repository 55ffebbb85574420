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

#include "platform/emulated/runtime.h"
#include "platform/host/runtime.h"
#include "platform/program_end.h"

namespace tamrik::host {

namespace {

constexpr unsigned kTimeLimitSeconds = 60;

bool failing_before_run = false;

// Runs in the child right before it ends.
void NoteFailedChecks() {
  if (::testing::Test::HasFailure() && !failing_before_run) emulated::Pc().check_failed = true;
}

[[noreturn]] void RunChild(PcState& pc, const PcConfig& config, int output_fd,
                           const std::function<void()>& body) {
  dup2(output_fd, STDOUT_FILENO);
  close(output_fd);
  alarm(kTimeLimitSeconds);
  if (!config.current_folder.empty() && chdir(config.current_folder.c_str()) != 0) {
    ADD_FAILURE() << "cannot work in " << config.current_folder;
  }
  emulated::AttachPc(&pc);
  emulated::RunState& state = emulated::Emulated();
  state = emulated::RunState{};
  state.command_tail =
      TextView(config.command_tail.data(), static_cast<unsigned>(config.command_tail.size()));
  state.program_path =
      TextView(config.program_path.data(), static_cast<unsigned>(config.program_path.size()));
  state.environment = config.environment;
  Runtime& run = Host();
  run = Runtime{};
  run.real_time = false;
  run.keys = config.keys;
  run.before_exit = NoteFailedChecks;
  InstallBreakHandler();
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
  void* shared =
      mmap(nullptr, sizeof(PcState), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    ADD_FAILURE() << "no shared memory for the emulated PC";
    return result;
  }
  result.pc_ = std::shared_ptr<PcState>(new (shared) PcState,
                                        [](PcState* pc) { munmap(pc, sizeof(PcState)); });
  emulated::ResetPc(*result.pc_, config);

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
    RunChild(*result.pc_, config, output[1], body);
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
  if (result.pc_->check_failed) {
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
