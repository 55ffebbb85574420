// The help screen: what the program does, its command line, an example, every
// switch with its default and the exit codes.
#pragma once

#include <cstdint>

#include "text/short_text.h"

namespace tamrik {

// Clears the screen, draws the help on it and halts: with 255 when the help
// stands in for a run, with 0 when --help asked for it by name.
[[noreturn]] void HelpScreen(std::uint8_t exit_code);
// Writes "tamrik" and the version on a line of its own and ends with 0.
[[noreturn]] void VersionLine();
// One line: the label (cut to 40) and a colon in a 10-character column in
// yellow, then the text (cut to 80) in light cyan.
void HelpLine(TextView label, TextView text);

}  // namespace tamrik
