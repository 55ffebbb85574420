#include "console/program_dir.h"

#include "platform/command_line.h"
#include "platform/environment.h"
#include "text/text_utilities.h"

namespace tamrik {

constinit ShortText<40> ProgramDir;

namespace {

// The directory of the program file: everything up to the last "\" or ":"
// that stands before the file name's shortest possible form ("X.EXE").
ShortText<40> DirectoryOf(TextView path) {
  constexpr unsigned kShortestName = 5;
  if (path.Length() <= kShortestName) return {};
  for (unsigned end = path.Length() - kShortestName; end > 0; --end) {
    const char c = path[end - 1];
    if (c != '\\' && c != ':') continue;
    // A directory longer than ProgramDir holds would be cut into another
    // directory's name; the current directory is the safe place then.
    if (end > ShortText<40>::kCapacity) return {};
    return UpperText(path.First(end));
  }
  return {};
}

}  // namespace

void FindProgramDir() {
  if (platform::GetEnv("NullDir").Empty()) ProgramDir = DirectoryOf(platform::ParamStr(0));
}

}  // namespace tamrik
