#include "platform/emulated/runtime.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/common/target.h"

namespace tamrik::emulated {

RunState& Emulated() {
  static RunState state;
  return state;
}

void SetRawTail(bool converted, const std::string& tail, const std::string& refused) {
  RunState& state = Emulated();
  if (!converted)
    state.refused_character = TextView(refused.data(), static_cast<unsigned>(refused.size()));
  state.raw_tail = TextView(tail.data(), static_cast<unsigned>(tail.size()));
}

unsigned EnvironmentNameLength(std::string_view entry) {
  const std::size_t equals = entry.find('=', 1);
  return static_cast<unsigned>(equals == std::string_view::npos ? entry.size() : equals);
}

bool RunStateEnvironmentValue(TextView prefix, Text& value) {
  const std::string_view wanted(prefix.Chars(), prefix.Length());
  for (const std::string& entry : Emulated().environment) {
    if (entry.starts_with(wanted)) {
      value = TextView(entry.data() + wanted.size(),
                       static_cast<unsigned>(entry.size() - wanted.size()));
      return true;
    }
  }
  return false;
}

void ImageAddress(std::uintptr_t distance, char* address) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>(distance >> 16 & 0xFFFF),
                static_cast<unsigned>(distance & 0xFFFF));
  std::memcpy(address, text, platform::target::kCodeAddressLength);
}

}  // namespace tamrik::emulated
