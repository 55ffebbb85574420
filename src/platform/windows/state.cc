#include "platform/windows/state.h"

namespace tamrik::windows {

State& Windows() {
  static State state;
  return state;
}

}  // namespace tamrik::windows
