// Start-up of the host program from the real terminal; see start.h.
#include "platform/host/start.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/emulated/pc_start.h"
#include "platform/emulated/runtime.h"
#include "platform/host/locale_text.h"
#include "platform/host/runtime.h"
#include "platform/host/stop_signals.h"
#include "platform/host/terminal.h"
#include "text/text_utilities.h"

extern char** environ;

namespace tamrik::host {

namespace {

// Whether TERM names a terminal that understands escape sequences.
bool CapableTerminal() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

bool NoColourWanted() {
  const char* no_colour = std::getenv("NO_COLOR");
  return no_colour != nullptr && *no_colour != '\0';
}

// A word that the shell kept whole though it holds a blank ("/vA B") would
// fall apart into two at the program's blanks.
platform::TailFault TailFaultOf(int argc, const char* const* argv, const std::string& tail) {
  for (int i = 1; i < argc; ++i) {
    for (const char* c = argv[i]; *c != '\0'; ++c) {
      if (IsWordSeparator(*c)) return platform::TailFault::kBlankInParameter;
    }
  }
  // A line that fills the tail is refused as on DOS, which cannot tell it
  // from one it cut.
  if (tail.size() >= platform::kLongestCommandTail) return platform::TailFault::kCut;
  return platform::TailFault::kNone;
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

bool BeginsWithDosName(const char* entry, TextView prefix) {
  bool in_name = true;
  for (unsigned i = 0; i < prefix.Length(); ++i) {
    const char c = entry[i];
    if (c == '\0') return false;
    if (c == '=' && i > 0) in_name = false;
    if ((in_name ? UpperChar(c) : c) != prefix[i]) return false;
  }
  return true;
}

Text DosProgramPath() {
  // readlink rather than std::filesystem, which would bring a large part of
  // the C++ library into the program and thousands of relocations that every
  // start pays for.
  char link[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", link, sizeof link);
  if (length <= 0 || static_cast<std::size_t>(length) == sizeof link) return Text();
  const std::string host_path(link, static_cast<std::size_t>(length));
  // Installed where this user cannot create files (as in /usr/local/bin),
  // the program keeps its files in the current directory, as when DOS gives
  // no path. So it does for root, who can create files anywhere: a run as
  // root must not leave SETVAR.BAT in /usr/bin.
  const std::string directory = host_path.substr(0, host_path.rfind('/') + 1);
  if (directory.empty() || geteuid() == 0 ||
      faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    return Text();
  }
  // A "\\" in a folder's name would read as a separator and name another
  // folder, and a path that code page 437 cannot spell cannot be named at
  // all: such a path is not known either.
  if (host_path.find('\\') != std::string::npos) return Text();
  std::string path;
  std::string refused;
  if (!ToCodePage437(host_path, path, refused)) return Text();
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return TextView(path.data(), static_cast<unsigned>(path.size()));
}

void StartHost(int argc, const char* const* argv) {
  // First, so that no signal ends the process half set up.
  BlockStopSignals();
  // Colour is settled here, from the environment alone: the terminal is not
  // opened before the program shows something (terminal.h).
  const bool capable = CapableTerminal();
  const bool colour = capable && !NoColourWanted();

  static emulated::PcState& pc = emulated::StartTargetPc(colour, 0x07);

  emulated::RunState& state = emulated::Emulated();
  PresenterStyle style = PresenterStyle::kPlain;
  if (capable) style = colour ? PresenterStyle::kColour : PresenterStyle::kMono;
  static TerminalPresenter* const terminal = new TerminalPresenter(pc, style);
  state.presenter = terminal;
  Runtime& run = Host();
  run.standard_output_on_console = [] { return terminal->ShowsStandardOutput(pc); };
  UseEnvironmentEncoding();
  std::string tail;
  std::string refused;
  emulated::SetRawTail(ToCodePage437(JoinArguments(argc, argv), tail, refused), tail, refused);
  state.tail_fault = TailFaultOf(argc, argv, tail);
  state.program_path = DosProgramPath();
  run.process_environment = environ;
}

}  // namespace tamrik::host
