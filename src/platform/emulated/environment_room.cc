// The room for a variable on the host and on Windows.
#include "platform/environment.h"

namespace tamrik::platform {

// The host's shells and cmd.exe grow their environments as needed.
EnvironmentRoom RoomForVariable(TextView, TextView) {
  return {};
}

}  // namespace tamrik::platform
