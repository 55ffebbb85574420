// The program's only documentation that travels with it: a single screen a
// user can read without a manual, shown when asked for or when nothing was
// given to do.
#pragma once

#include <cstdint>

#include "text/short_text.h"

namespace tamrik {

// Shows the screen on its own (nothing above it) and ends the run: with the
// error code when the help stands in for a run that made no SETVAR.BAT, with
// 0 when --help asked for it by name.
[[noreturn]] void HelpScreen(std::uint8_t exit_code);
// Writes "tamrik" and the version on a line of its own and ends with 0.
[[noreturn]] void VersionLine();
// The help's lines below the banner, in one text that ends with a zero: each
// line is a label (empty on a line that goes on from the one above), a tab,
// its text and "\n".
const char* HelpLines();
// One line: the label (cut to 40) and a colon in a 10-character column in
// yellow, then the text (cut to 80) in light cyan.
void HelpLine(TextView label, TextView text);

}  // namespace tamrik
