// Environment variables by name. DOS's SET stores names in upper case, so the
// name asked for is upper-cased before the search (only a to z; a name is
// never longer than 31 characters). A variable that is not set reads as
// empty, the same as one set to nothing.
#pragma once

#include "text/short_text.h"

namespace tamrik::platform {

Text GetEnv(TextView name);

}  // namespace tamrik::platform
