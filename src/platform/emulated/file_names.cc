// File names on the targets that run the program on the emulated PC: both
// the host and Windows keep names as given and match them in any case
// themselves.
#include "platform/file_names.h"

namespace tamrik::platform {

bool UpperCaseFileNames() {
  return false;
}

unsigned ShortestProgramName() {
  return 1;
}

}  // namespace tamrik::platform
