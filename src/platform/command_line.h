// What the program was started with: the command tail as one text, as DOS
// hands it over, and the program file's own path. Splitting the tail into
// words is the driver's business (JoinParams), so there is one rule for it.
#pragma once

#include "text/short_text.h"

namespace tamrik::platform {

// DOS hands a program at most this many characters of command tail, and
// cuts a longer line there without a sign.
inline constexpr unsigned kLongestCommandTail = 126;

// The command tail as the program was given it, before any splitting.
TextView RawCommandTail();

// A character that the system's command line held but code page 437 lacks,
// named for a message ("U+20AC"); empty when there was none. The command tail
// cannot stand for what was typed then.
Text RefusedCharacter();
// The detail of the message that refuses such a character: which characters
// can be used, naming the code page in use.
Text UsableCharacters();
// Whether this system's programs answer "--help" and "--version".
bool AnswersLongOptions();

// Why the words of the command tail may not be the parameters that the
// caller gave: the command line filled the tail (DOS may have cut it, and
// would cut a longer one), a parameter held a blank (the shell kept a
// quoted word together), or quotes were typed where the system would have
// grouped words by them.
enum class TailFault : std::uint8_t { kNone, kCut, kBlankInParameter, kQuote };
TailFault CommandTailFault();

// The program file's own path; empty on a system that does not say.
Text ProgramPath();

}  // namespace tamrik::platform
