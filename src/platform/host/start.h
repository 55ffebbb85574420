// Start-up of the host program: the emulated PC as the terminal shows it, the
// presenter, Ctrl-Break, and the process's command line and environment.
#pragma once

#include <string>
#include <vector>

#include "text/short_text.h"

namespace tamrik::host {

// The command tail that DOS would keep for these arguments: argv[1] on,
// joined by single spaces.
std::string JoinArguments(int argc, const char* const* argv);

// The program file's full path in DOS form: the absolute host path of the
// running executable with every "/" turned into "\" (so "/opt/bin/tamrik"
// reads "\opt\bin\tamrik"); file names given back in that form find their way
// to the same directory. Empty when this user cannot create files in that
// directory, which sends the program's files to the current directory.
Text DosProgramPath();

// The environment as DOS keeps it: SET stores names in upper case, so each
// entry's name (up to the first "=") is upper-cased (a to z only); values
// stay as they are. `entries` ends with a null pointer, as environ does.
std::vector<std::string> DosEnvironment(const char* const* entries);

// Everything the platform needs before the program's entry runs. The PC is a
// VGA without a mouse driver, in mode 3, or mode 2 (80 columns, black and
// white) when NO_COLOR is set non-empty or the terminal cannot show colour;
// it has the terminal's rows and starts with the terminal's cursor position.
// Without any terminal it has 25 rows and the plain text goes to standard
// error.
void StartHost(int argc, const char* const* argv);

}  // namespace tamrik::host
