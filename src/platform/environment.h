// Environment lookup as DOS programs do it: the name, cut to 31 characters and
// upper-cased (a to z only), followed by "=", must begin the entry; the value
// is the rest of the first such entry, or empty when there is none.
#pragma once

#include "text/short_text.h"

namespace tamrik::platform {

Text GetEnv(TextView name);

}  // namespace tamrik::platform
