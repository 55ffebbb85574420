// Environment lookup by the DOS rule, shared by every target.
#include "platform/environment.h"

#include "platform/common/target.h"
#include "text/text_utilities.h"

namespace tamrik::platform {

Text GetEnv(TextView name) {
  const Text prefix = UpperText(name.First(31)) + "=";
  Text entry;
  for (unsigned index = 0; target::EnvironmentEntry(index, entry); ++index) {
    if (entry.View().First(prefix.Length()) == prefix) return entry.View().From(prefix.Length());
  }
  return Text();
}

}  // namespace tamrik::platform
