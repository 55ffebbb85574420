// What every target that runs the program on the emulated PC (the host and
// Windows) keeps for the emulated console and the target hooks: where the
// screen is shown, and what the program was started with, already in the
// form a DOS program gets it. The target's start-up fills it in, or a test
// harness does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_line.h"
#include "platform/emulated/emulated_pc.h"
#include "text/short_text.h"

namespace tamrik::emulated {

// Whoever shows the emulated text screen somewhere real: a terminal, a
// console's cells, plain lines of text. The console tells it where lines
// feed and the screen clears, and asks it to catch up after every operation;
// it compares screen memory with what it last showed, so direct screen
// writes show too. Every presenter starts from the start-up screen: blank,
// in light grey on black.
class Presenter {
 public:
  virtual ~Presenter() = default;

  // The cursor is on the row that it is about to leave by a line feed; on
  // the bottom row the screen is about to scroll.
  virtual void BeforeLineFeed(const PcState& pc) = 0;
  virtual void ScreenCleared(const PcState& pc) = 0;
  virtual void Bell() = 0;
  // Brings what is shown up to date with screen memory and the cursor.
  virtual void Sync(const PcState& pc) = 0;
  // The last Sync, and whatever leaves the output as it was found.
  virtual void Finish(const PcState& pc) = 0;
};

inline constexpr unsigned kCommandTailCapacity = platform::kLongestCommandTail;

struct RunState {
  Presenter* presenter = nullptr;  // null: the screen is shown nowhere
  ShortText<kCommandTailCapacity> command_tail;
  // The first character of the parameters that the program's code page
  // lacks, named for a message ("U+20AC"); empty when they all converted.
  Text refused_character;
  platform::TailFault tail_fault = platform::TailFault::kNone;
  // Which characters the parameters may hold, for the message that refuses
  // one: it names the code page that the program works in.
  Text usable_characters = "Only characters of code page 437 can be used";
  // Whether the screen answers a request (platform::AnswerOnStandardOutput),
  // so that the presenter shows it on standard output.
  bool answer = false;
  Text program_path;
  // "NAME=value" entries, each name in upper case as DOS's SET stores it;
  // the Windows start-up and the test harness fill them in, the host reads
  // its process's own in place (host/runtime.h).
  std::vector<std::string> environment;
};

RunState& Emulated();

// Fills in the command tail from the parameters converted into the program's
// code page: `converted` false when the character named in `refused` stopped
// the conversion, and `tail` then holds only what came before it.
void SetCommandTail(bool converted, const std::string& tail, const std::string& refused);

// The length of the name in a "NAME=value" entry, the part that DOS's SET
// stores in upper case. It ends at the first "=" after its first character:
// cmd.exe keeps entries of its own such as "=C:=C:\WORK".
unsigned EnvironmentNameLength(std::string_view entry);

// The value of the first entry of RunState::environment that begins with
// `prefix`; the entries are kept as DOS keeps them, so they are compared
// byte for byte.
bool RunStateEnvironmentValue(TextView prefix, Text& value);

// A code address as a run-time error reports it: its distance from the start
// of the program's image, written as segment and offset, so that it is the
// same for every run of one build.
Text ImageAddress(std::uintptr_t distance);

// The PC of a program run: put into its start-up state, attached and with
// its console started. It lives in static storage, which is zero from the
// start, so only the pages in use are ever touched; being a plain aggregate,
// no constructor runs over all of its megabytes either. Called once.
PcState& StartProgramPc(const PcSetup& setup);

// The PC that the host and Windows programs run on: a VGA without a mouse
// driver, 80 columns by 25 rows in mode 3, or in mode 2 (black and white)
// without `colour`; every cell a blank in `screen_attr`, the cursor at the
// top left. Started as StartProgramPc does.
PcState& StartTargetPc(bool colour, std::uint8_t screen_attr);

// Console start-up on the attached PC: a mode other than 0-3 and 7 is
// switched to 3 (which clears the screen, as a mode set does), then the rows,
// the start-up mode and the attribute under the cursor are taken.
void StartConsole();
// Writes text at the cursor the way console output does, but without the
// Ctrl-Break check; for standard output shown on the console.
void ConsoleTeletype(TextView text);
// Brings the presenter, if any, up to date with the screen.
void ShowScreen();

// Each target's own: ends the run with exit code 255 through the exit
// procedures when Ctrl-Break (or, on the host, a stop signal) has come, as
// DOS does at the next console output. The request is taken, so that the
// exit procedures can write without ending again.
void ActOnStopRequest();

}  // namespace tamrik::emulated
