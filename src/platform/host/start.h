// Start-up of the host program: the emulated PC, the presenter that shows it
// on the terminal, Ctrl-Break, and the process's command line and
// environment.
#pragma once

#include <string>

#include "text/short_text.h"

namespace tamrik::host {

// The command tail that DOS would keep for these arguments: argv[1] on,
// joined by single spaces.
std::string JoinArguments(int argc, const char* const* argv);

// The program file's full path in DOS form: the absolute host path of the
// running executable in code page 437 with every "/" turned into "\" (so
// "/opt/bin/tamrik" reads "\opt\bin\tamrik"); file names given back in that
// form find their way to the same directory. Empty when code page 437 cannot
// spell the path, or when this user cannot create files in that directory:
// the program's files then go to the current directory.
Text DosProgramPath();

// Whether a host environment entry begins with `prefix` ("NAME=", the name
// in upper case) as DOS would keep the entry: SET stores names in upper
// case, so the entry's name (up to its first "=" after the first character)
// is read upper-cased (a to z only), and its value as it is.
bool BeginsWithDosName(const char* entry, TextView prefix);

// Everything the platform needs before the program's entry runs. The PC is a
// VGA without a mouse driver, with 80 columns and 25 rows whatever the
// terminal's size, in mode 3, or mode 2 (80 columns, black and white) when
// NO_COLOR is set non-empty or TERM names no terminal that can show colour;
// the cursor starts at the top left of a blank screen. The screen is shown on
// the terminal only once the program shows something (terminal.h). The
// arguments come in the locale's encoding and reach the program in code page
// 437 (locale_text.h).
void StartHost(int argc, const char* const* argv);

}  // namespace tamrik::host
