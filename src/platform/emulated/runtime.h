// The run state of every target that runs the program on the emulated PC
// (the host and Windows): where the screen is shown, and what the program
// was started with, already in the form a DOS program gets it. The target's
// start-up fills it in, or a test harness does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_line.h"
#include "platform/emulated/emulated_pc.h"
#include "platform/emulated/presenter.h"
#include "text/short_text.h"

namespace tamrik::emulated {

struct RunState {
  Presenter* presenter = nullptr;  // null: the screen is shown nowhere
  // The raw command tail, as DOS would hand it over.
  ShortText<platform::kLongestCommandTail> raw_tail;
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
void SetRawTail(bool converted, const std::string& tail, const std::string& refused);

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
void ImageAddress(std::uintptr_t distance, char* address);

}  // namespace tamrik::emulated
