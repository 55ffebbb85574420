// Environment lookup by the DOS rule, shared by every target.
#include "platform/environment.h"

#include "platform/common/target.h"
#include "text/text_utilities.h"

namespace tamrik::platform {

Text GetEnv(TextView name) {
  const Text prefix = UpperText(name.First(31)) + "=";
  Text value;
  target::EnvironmentValue(prefix, value);
  return value;
}

}  // namespace tamrik::platform
