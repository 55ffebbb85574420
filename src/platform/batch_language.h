// The SET line as this target's batch interpreter reads it. SETVAR.BAT must
// assign the value and do nothing else, and each interpreter has its own
// characters that would turn the line into more than an assignment: the DOS
// shell reads SET NAME=value, where "<", ">" and "|" redirect or pipe and
// no escape exists for them; cmd.exe reads SET "NAME=value", which carries
// its specials as they are but ends at a quote, and reads "!" and "^" once
// more when the caller has delayed expansion on. Every interpreter reads
// "%%" as one "%", which the writer doubles on every target.
#pragma once

#include "text/short_text.h"

namespace tamrik::platform {

struct SetLineForm {
  bool quoted;       // SET "NAME=value" rather than SET NAME=value
  bool delayed;      // the caller may have cmd.exe's delayed expansion on
  TextView refused;  // characters that the line cannot carry
  TextView reason;   // why not: the detail of the message that refuses one
};

extern const SetLineForm kSetLineForm;

}  // namespace tamrik::platform
