// Conversions between short texts and std::string for the host-side tests.
#pragma once

#include <cstring>
#include <string>

#include "text/short_text.h"

namespace tamrik {

inline std::string Str(TextView text) {
  return std::string(text.Chars(), text.Length());
}
inline TextView View(const std::string& s) {
  return TextView(s.data(), static_cast<unsigned>(s.size()));
}
inline TextView View(const char* s) {
  return TextView(s, static_cast<unsigned>(std::strlen(s)));
}

}  // namespace tamrik
