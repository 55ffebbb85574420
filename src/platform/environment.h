// Environment variables by name. DOS's SET stores names in upper case, so the
// name asked for is upper-cased before the search (only a to z; a name is
// never longer than 31 characters). A variable that is not set reads as
// empty, the same as one set to nothing.
#pragma once

#include "text/short_text.h"

namespace tamrik::platform {

Text GetEnv(TextView name);

// Room for "NAME=value" in the environment of the batch interpreter that
// will CALL SETVAR.BAT. A DOS shell keeps its variables in a block of fixed
// size and drops a SET that does not fit, so that the caller goes on with the
// old value. `free` counts the bytes that an existing variable of that name
// gives back; a value that does not fit has `needed` above `free`.
struct EnvironmentRoom {
  unsigned free = 0;
  unsigned needed = 0;
};
// Both 0 where the interpreter's environment has no such limit, or where its
// block cannot be found or does not look like one.
EnvironmentRoom RoomForVariable(TextView name, TextView value);

}  // namespace tamrik::platform
