// The memory routines that the compiler calls on its own for copies and
// fills of larger objects. They are written with string instructions so that
// the compiler cannot turn them back into calls of themselves. They are marked
// used because the calls to them appear only after link-time optimisation.
#include <cstddef>

extern "C" {

__attribute__((used)) void* memcpy(void* destination, const void* source, std::size_t count) {
  void* d = destination;
  asm volatile("rep movsb" : "+D"(d), "+S"(source), "+c"(count) : : "memory");
  return destination;
}

__attribute__((used)) void* memmove(void* destination, const void* source, std::size_t count) {
  if (destination <= source || count == 0) return memcpy(destination, source, count);
  // Overlapping with the source before the destination: copy backwards.
  void* d = static_cast<char*>(destination) + count - 1;
  const void* s = static_cast<const char*>(source) + count - 1;
  asm volatile("std\n\trep movsb\n\tcld" : "+D"(d), "+S"(s), "+c"(count) : : "memory");
  return destination;
}

__attribute__((used)) void* memset(void* destination, int value, std::size_t count) {
  void* d = destination;
  asm volatile("rep stosb" : "+D"(d), "+c"(count) : "a"(value) : "memory");
  return destination;
}

__attribute__((used)) int memcmp(const void* left, const void* right, std::size_t count) {
  const auto* l = static_cast<const unsigned char*>(left);
  const auto* r = static_cast<const unsigned char*>(right);
  for (std::size_t i = 0; i < count; ++i) {
    if (l[i] != r[i]) return l[i] < r[i] ? -1 : 1;
  }
  return 0;
}

}  // extern "C"
