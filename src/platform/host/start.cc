// Start-up of the host program from the real terminal; see start.h.
#include "platform/host/start.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/host/presenter.h"
#include "platform/host/runtime.h"

extern char** environ;

namespace tamrik::host {

namespace {

struct Terminal {
  int fd = -1;           // the controlling terminal, or -1 when there is none
  bool capable = false;  // understands escape sequences (TERM is set and not "dumb")
  unsigned rows = 25, columns = 80;
  unsigned cursor_row = 1, cursor_column = 1;
};

// Asks the terminal where its cursor is (ESC[6n, answered by ESC[row;colR).
// False when no answer comes within half a second.
bool QueryCursor(int fd, unsigned& row, unsigned& column) {
  termios saved{};
  if (tcgetattr(fd, &saved) != 0) return false;
  termios quiet = saved;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  quiet.c_cc[VMIN] = 0;
  quiet.c_cc[VTIME] = 0;
  tcsetattr(fd, TCSANOW, &quiet);
  bool answered = false;
  if (write(fd, "\x1b[6n", 4) == 4) {
    std::string reply;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (!answered) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd wait{.fd = fd, .events = POLLIN, .revents = 0};
      if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) break;
      char bytes[32];
      const ssize_t count = read(fd, bytes, sizeof bytes);
      if (count <= 0) break;
      reply.append(bytes, static_cast<std::size_t>(count));
      const std::size_t at = reply.rfind("\x1b[");
      answered = at != std::string::npos &&
                 std::sscanf(reply.c_str() + at, "\x1b[%u;%uR", &row, &column) == 2;
    }
  }
  tcsetattr(fd, TCSANOW, &saved);
  return answered;
}

Terminal OpenTerminal() {
  Terminal terminal;
  terminal.fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal.fd < 0) return terminal;
  const char* term = std::getenv("TERM");
  terminal.capable = term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
  winsize size{};
  if (ioctl(terminal.fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    terminal.rows = size.ws_row > 255 ? 255u : size.ws_row;
    terminal.columns = size.ws_col;
  }
  // Without an answer the cursor is taken to be where it is after most
  // commands on a full screen: column 1 of the bottom row.
  unsigned row = terminal.rows, column = 1;
  if (terminal.capable) QueryCursor(terminal.fd, row, column);
  terminal.cursor_row = row < 1 ? 1 : (row > terminal.rows ? terminal.rows : row);
  terminal.cursor_column = column < 1 ? 1 : (column > 80 ? 80 : column);
  return terminal;
}

bool NoColourWanted() {
  const char* no_colour = std::getenv("NO_COLOR");
  return no_colour != nullptr && *no_colour != '\0';
}

}  // namespace

std::string JoinArguments(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

std::vector<std::string> DosEnvironment(const char* const* entries) {
  std::vector<std::string> environment;
  for (; *entries != nullptr; ++entries) {
    std::string entry = *entries;
    for (std::size_t i = 0; i < entry.size() && entry[i] != '='; ++i) {
      if (entry[i] >= 'a' && entry[i] <= 'z') entry[i] = static_cast<char>(entry[i] - 32);
    }
    environment.push_back(entry);
  }
  return environment;
}

Text DosProgramPath() {
  std::error_code error;
  std::string path = std::filesystem::read_symlink("/proc/self/exe", error).string();
  // Installed where this user cannot create files (as in /usr/local/bin),
  // the program keeps its files in the current directory, as when DOS gives
  // no path.
  const std::string directory = path.substr(0, path.rfind('/') + 1);
  if (directory.empty() || faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    return Text();
  }
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return TextView(path.data(), static_cast<unsigned>(path.size()));
}

void StartHost(int argc, const char* const* argv) {
  // First, so that no signal ends the process with the terminal half set up.
  InstallBreakHandler();
  const Terminal terminal = OpenTerminal();
  const bool colour = terminal.fd >= 0 && terminal.capable && !NoColourWanted();

  PcSetup setup;
  setup.adapter = Adapter::kVga;
  setup.video_mode = colour ? 3 : 2;
  setup.rows_byte = static_cast<std::uint8_t>(terminal.rows - 1);
  setup.mouse = Mouse::kNone;
  setup.cursor_column = static_cast<std::uint8_t>(terminal.cursor_column);
  setup.cursor_row = static_cast<std::uint8_t>(terminal.cursor_row);
  setup.screen_attr = 0x07;
  static PcState* const pc = new PcState;
  ResetPc(*pc, setup);
  AttachPc(pc);
  StartConsole();

  Runtime& run = Host();
  if (terminal.fd >= 0) {
    PresenterStyle style = PresenterStyle::kPlain;
    if (terminal.capable) style = colour ? PresenterStyle::kColour : PresenterStyle::kMono;
    run.presenter = new Presenter(terminal.fd, style, terminal.columns, *pc);
    run.key_fd = terminal.fd;
    run.standard_output_on_console = isatty(STDOUT_FILENO) != 0;
  } else {
    run.presenter = new Presenter(STDERR_FILENO, PresenterStyle::kPlain, 80, *pc);
  }
  run.real_time = true;
  const std::string tail = JoinArguments(argc, argv);
  run.command_tail = TextView(tail.data(), static_cast<unsigned>(tail.size()));
  run.program_path = DosProgramPath();
  run.environment = DosEnvironment(environ);
}

}  // namespace tamrik::host
