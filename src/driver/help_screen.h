// The help screen: what the program does, its command line, an example, every
// switch with its default and the exit codes.
#pragma once

#include "text/short_text.h"

namespace tamrik {

// Writes the help from the top of a cleared screen and ends the program with
// exit code 255.
[[noreturn]] void HelpScreen();
// One line: the label (cut to 40) and a colon in a 10-character column in
// yellow, then the text (cut to 80) in light cyan.
void HelpLine(TextView label, TextView text);

}  // namespace tamrik
