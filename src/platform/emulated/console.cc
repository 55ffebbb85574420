// The console on the emulated PC, working as a PC BIOS and run-time do: text
// goes into screen memory at the cursor (kept in the BIOS data area) in the
// current attribute, wraps after column 80 and scrolls at the bottom row. The
// presenter, when there is one, mirrors each operation on the terminal.
//
// In written text, carriage return, line feed, backspace and bell act as
// they do on a DOS console; every other character is put on the screen.
#include "platform/console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>

#include "platform/emulated/presenter.h"
#include "platform/host/runtime.h"
#include "platform/program_end.h"
#include "platform/text_attribute.h"

namespace tamrik::host {

namespace {

constexpr unsigned kColumns = 80;
// The longest pause between the bytes of one key's sequence.
constexpr int kSequenceGapMs = 50;

// Set by SIGINT (Ctrl-C), SIGTERM and SIGHUP until the run acts on it.
volatile std::sig_atomic_t stop_requested = 0;
// Set for good by Ctrl-C: the process ends by SIGINT in the end.
volatile std::sig_atomic_t ctrl_c_pressed = 0;

void OnStopSignal(int number) {
  stop_requested = 1;
  if (number == SIGINT) ctrl_c_pressed = 1;
}

sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, number);
  return signals;
}

// Waits until `fd` has input (none is awaited for -1) or `milliseconds` have
// passed (never for a negative number); true when input is ready. A stop
// request ends the wait, also one that came just before it began: the stop
// signals are held while the flag is looked at, and let in only during
// ppoll.
bool WaitUnlessStopped(int fd, long milliseconds) {
  const sigset_t stop = StopSignals();
  sigset_t usual;
  sigprocmask(SIG_BLOCK, &stop, &usual);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  bool ready = false;
  while (stop_requested == 0) {
    timespec left{};
    if (milliseconds >= 0) {
      const auto rest = std::chrono::duration_cast<std::chrono::nanoseconds>(
          deadline - std::chrono::steady_clock::now());
      if (rest.count() <= 0) break;
      left.tv_sec = static_cast<time_t>(rest.count() / 1000000000);
      left.tv_nsec = static_cast<long>(rest.count() % 1000000000);
    }
    pollfd input{.fd = fd, .events = POLLIN, .revents = 0};  // poll skips a negative fd
    const int count = ppoll(&input, 1, milliseconds >= 0 ? &left : nullptr, &usual);
    if (count > 0) ready = true;
    if (count >= 0 || errno != EINTR) break;
  }
  sigprocmask(SIG_SETMASK, &usual, nullptr);
  return ready;
}

unsigned Column() {
  return ReadByte(Pc(), kBiosDataSegment, kBdaCursorColumn);
}
unsigned Row() {
  return ReadByte(Pc(), kBiosDataSegment, kBdaCursorRow);
}

void SetCursor(unsigned column, unsigned row) {
  StoreByte(Pc(), kBiosDataSegment, kBdaCursorColumn, static_cast<std::uint8_t>(column));
  StoreByte(Pc(), kBiosDataSegment, kBdaCursorRow, static_cast<std::uint8_t>(row));
}

void Fill(unsigned from_cell, unsigned to_cell, std::uint8_t attribute) {
  const std::uint16_t blank = platform::MakeWord(attribute, ' ');
  for (unsigned cell = from_cell; cell < to_cell; ++cell) {
    StoreWord(Pc(), ScreenSegment(Pc()), static_cast<std::uint16_t>(cell * 2), blank);
  }
}

void Sync() {
  if (Host().presenter != nullptr) Host().presenter->Sync(Pc());
}

void LineFeed() {
  if (Host().presenter != nullptr) Host().presenter->BeforeLineFeed(Pc());
  const unsigned rows = Pc().console_rows;
  if (Row() + 1 < rows) {
    SetCursor(Column(), Row() + 1);
    return;
  }
  const std::uint16_t segment = ScreenSegment(Pc());
  for (unsigned cell = 0; cell < (rows - 1) * kColumns; ++cell) {
    const auto below = static_cast<std::uint16_t>((cell + kColumns) * 2);
    StoreWord(Pc(), segment, static_cast<std::uint16_t>(cell * 2), ReadWord(Pc(), segment, below));
  }
  Fill((rows - 1) * kColumns, rows * kColumns, Pc().text_attr);
}

void PutChar(char c) {
  switch (c) {
    case '\r':
      SetCursor(0, Row());
      return;
    case '\n':
      LineFeed();
      return;
    case '\b':
      if (Column() > 0) SetCursor(Column() - 1, Row());
      return;
    case '\a':
      if (Host().presenter != nullptr) Host().presenter->Bell();
      return;
    default:
      break;
  }
  const auto offset = static_cast<std::uint16_t>((Row() * kColumns + Column()) * 2);
  StoreWord(Pc(), ScreenSegment(Pc()), offset,
            platform::MakeWord(Pc().text_attr, static_cast<std::uint8_t>(c)));
  if (Column() + 1 < kColumns) {
    SetCursor(Column() + 1, Row());
  } else {
    SetCursor(0, Row());
    LineFeed();
  }
}

// The byte that follows within a key's sequence, which the terminal sends
// all at once; false when none comes.
bool NextSequenceByte(int fd, unsigned char& byte) {
  return WaitUnlessStopped(fd, kSequenceGapMs) && read(fd, &byte, 1) == 1;
}

// Puts the terminal into character-at-a-time mode for one key; Ctrl-C still
// raises SIGINT, which, like any stop request, ends the wait without a key.
// Exactly one key is taken, so that keys typed after it stay for whoever
// reads next.
char ReadTerminalKey(int fd) {
  // A background job that touched the terminal's settings would be stopped.
  if (tcgetpgrp(fd) != getpgrp()) return 0;
  termios saved{};
  if (tcgetattr(fd, &saved) != 0) return 0;
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(fd, TCSANOW, &raw);
  unsigned char key = 0;
  const ssize_t count = WaitUnlessStopped(fd, -1) ? read(fd, &key, 1) : 0;
  // A key that sends a sequence (arrows, function keys, Alt with a key) is a
  // special key; an Escape alone is Escape.
  bool special = false;
  unsigned char next = 0;
  if (count == 1 && key == 0x1B && NextSequenceByte(fd, next)) {
    special = true;
    if (next == 'O') {
      NextSequenceByte(fd, next);  // the one byte that says which key
    } else if (next == '[') {
      // Parameters and intermediates, up to the final byte (40h to 7Eh).
      while (NextSequenceByte(fd, next) && (next < 0x40 || next > 0x7E)) {
      }
    }
  }
  tcsetattr(fd, TCSANOW, &saved);
  if (count != 1 || special) return 0;
  return static_cast<char>(key);
}

}  // namespace

void StartConsole() {
  PcState& pc = Pc();
  pc.console_rows = static_cast<std::uint8_t>(ConsoleRows(pc.setup));
  std::uint8_t mode = ReadByte(pc, kBiosDataSegment, kBdaVideoMode);
  if (mode > 3 && mode != 7) {
    mode = 3;
    StoreByte(pc, kBiosDataSegment, kBdaVideoMode, mode);
    StoreByte(pc, kBiosDataSegment, kBdaVideoFlags, 0);
    Fill(0, pc.console_rows * kColumns, 0x07);
    // Setting a mode brings back its 25 rows, as a BIOS does.
    StoreByte(pc, kBiosDataSegment, kBdaRows, 24);
    pc.console_rows = 25;
    SetCursor(0, 0);
  }
  pc.startup_mode = static_cast<std::uint16_t>(mode + (pc.console_rows > 25 ? 256 : 0));
  const auto under_cursor = static_cast<std::uint16_t>((Row() * kColumns + Column()) * 2 + 1);
  pc.text_attr = ReadByte(pc, ScreenSegment(pc), under_cursor) & 0x7F;
}

void ConsoleTeletype(TextView text) {
  for (unsigned i = 0; i < text.Length(); ++i) PutChar(text[i]);
  Sync();
}

void InstallBreakHandler() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a blocked call returns at once
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) sigaction(number, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

bool CtrlCPressed() {
  return ctrl_c_pressed != 0;
}

// Acted on where DOS acts on Ctrl-Break, at console output, and before a file
// is made.
void ActOnStopRequest() {
  if (stop_requested == 0) return;
  stop_requested = 0;
  platform::Halt(platform::kExitError);
}

}  // namespace tamrik::host

namespace tamrik::platform {

using host::Host;
using host::Pc;

std::uint16_t StartupMode() {
  return Pc().startup_mode;
}

std::uint8_t TextAttr() {
  return Pc().text_attr;
}

void SetTextAttr(std::uint8_t attribute) {
  Pc().text_attr = attribute;
}

void SetForeground(std::uint8_t colour) {
  Pc().text_attr = WithForeground(Pc().text_attr, colour);
}

void SetBackground(std::uint8_t colour) {
  Pc().text_attr = WithBackground(Pc().text_attr, colour);
}

void WriteConsole(TextView text) {
  host::ActOnStopRequest();
  host::ConsoleTeletype(text);
}

void WriteConsoleLineEnd() {
  WriteConsole("\r\n");
}

void ClearToEndOfLine() {
  const unsigned row_start = host::Row() * host::kColumns;
  host::Fill(row_start + host::Column(), row_start + host::kColumns, Pc().text_attr);
  host::Sync();
}

void ClearScreen() {
  host::Fill(0, Pc().console_rows * host::kColumns, Pc().text_attr);
  host::SetCursor(0, 0);
  host::LogEvent(host::EventKind::kClearScreen, Pc().text_attr);
  if (Host().presenter != nullptr) Host().presenter->ScreenCleared(Pc());
  host::Sync();
}

std::uint8_t CursorColumn() {
  return static_cast<std::uint8_t>(host::Column() + 1);
}

std::uint8_t CursorRow() {
  return static_cast<std::uint8_t>(host::Row() + 1);
}

void MoveCursor(std::uint8_t column, std::uint8_t row) {
  if (column < 1 || column > host::kColumns || row < 1 || row > Pc().console_rows) return;
  host::SetCursor(column - 1u, row - 1u);
  host::Sync();
}

char ReadKey() {
  host::Sync();
  host::Runtime& run = Host();
  char key = 0;
  if (run.next_key < run.keys.size()) {
    key = run.keys[run.next_key++];
  } else if (run.real_time && run.key_fd >= 0) {
    key = host::ReadTerminalKey(run.key_fd);
  }
  host::LogEvent(host::EventKind::kReadKey, static_cast<unsigned char>(key));
  return key;
}

void ToneOn(std::uint16_t hertz) {
  host::LogEvent(host::EventKind::kToneOn, hertz);
  if (Host().presenter != nullptr) Host().presenter->Bell();
}

void ToneOff() {
  host::LogEvent(host::EventKind::kToneOff);
}

void Pause(std::uint16_t milliseconds) {
  host::LogEvent(host::EventKind::kPause, milliseconds);
  if (!Host().real_time) return;
  host::Sync();
  // A stop request cuts the pause short; the next console output acts on it.
  host::WaitUnlessStopped(-1, milliseconds);
}

}  // namespace tamrik::platform
