#include "console/program_dir.h"

#include "platform/command_line.h"
#include "platform/environment.h"
#include "platform/file_names.h"
#include "text/text_utilities.h"

namespace tamrik {

constinit ShortText<40> ProgramDir;

namespace {

// The directory of the program file: everything up to the last "\" or ":"
// that stands before the shortest name the program file can have on this
// target ("X.EXE" on DOS), in the case of the target's file names.
ShortText<40> DirectoryOf(TextView path) {
  const unsigned shortest_name = platform::ShortestProgramName();
  if (path.Length() <= shortest_name) return {};
  for (unsigned end = path.Length() - shortest_name; end > 0; --end) {
    const char c = path[end - 1];
    if (c != '\\' && c != ':') continue;
    // A directory longer than ProgramDir holds would be cut into another
    // directory's name; the current directory is the safe place then.
    if (end > ShortText<40>::kCapacity) return {};
    const TextView directory = path.First(end);
    return platform::UpperCaseFileNames() ? UpperText(directory) : Text(directory);
  }
  return {};
}

}  // namespace

void FindProgramDir() {
  if (platform::GetEnv("NullDir").Empty()) ProgramDir = DirectoryOf(platform::ProgramPath());
}

}  // namespace tamrik
