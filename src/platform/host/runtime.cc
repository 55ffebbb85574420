#include "platform/host/runtime.h"

namespace tamrik::host {

Runtime& Host() {
  static Runtime runtime;
  return runtime;
}

}  // namespace tamrik::host
