// Short texts: length-prefixed byte strings of code page 437 with a fixed
// capacity of at most 255 characters and no heap.
//
// `TextView` is the capacity-free, read-only side that every operation takes,
// so functions are written once instead of once per capacity. `ShortText<N>`
// owns the bytes. Storing a longer text into a `ShortText<N>` keeps the first
// N characters, silently: that truncation is the rule, not an error.
#pragma once

#include <cstdint>
#include <type_traits>

namespace tamrik {

// The longest text the type can hold: the length is one byte.
inline constexpr unsigned kMaxTextLength = 255;

class TextView {
 public:
  constexpr TextView() = default;
  constexpr TextView(const char* chars, unsigned length)
      : chars_(chars), length_(length > kMaxTextLength ? kMaxTextLength : length) {}
  // A string literal; its terminating zero is not part of the text.
  template <unsigned N>
  constexpr TextView(const char (&literal)[N])  // NOLINT: implicit by design
      : TextView(literal, N - 1) {}

  constexpr unsigned Length() const { return length_; }
  constexpr bool Empty() const { return length_ == 0; }
  constexpr const char* Chars() const { return chars_; }
  // Zero-based index; the caller keeps it below Length().
  constexpr char operator[](unsigned index) const { return chars_[index]; }

  // The first `count` characters (all of them when the text is shorter).
  constexpr TextView First(unsigned count) const {
    return TextView(chars_, count < length_ ? count : length_);
  }
  // Everything from zero-based `start` on (empty when start is past the end).
  constexpr TextView From(unsigned start) const {
    return start >= length_ ? TextView() : TextView(chars_ + start, length_ - start);
  }
  // Zero-based position of the first occurrence of `needle`, or -1.
  // The comparison is written out here rather than left to operator==: the
  // switches are found by this search over the whole command line, and as a
  // call at every position it cost a slow machine a third of the run.
  // Positions whose first character differs are passed over in a loop of
  // their own, which is most of the positions.
  constexpr int Find(TextView needle) const {
    if (needle.length_ == 0) return 0;
    if (needle.length_ > length_) return -1;
    const char first = needle.chars_[0];
    const unsigned last_start = length_ - needle.length_;
    for (unsigned at = 0; at <= last_start; ++at) {
      if (chars_[at] != first) continue;
      unsigned matched = 1;
      while (matched < needle.length_ && chars_[at + matched] == needle.chars_[matched]) ++matched;
      if (matched == needle.length_) return static_cast<int>(at);
    }
    return -1;
  }
  constexpr int Find(char wanted) const {
    for (unsigned at = 0; at < length_; ++at) {
      if (chars_[at] == wanted) return static_cast<int>(at);
    }
    return -1;
  }
  constexpr bool Contains(TextView needle) const { return Find(needle) >= 0; }
  constexpr bool Contains(char wanted) const { return Find(wanted) >= 0; }

  constexpr bool operator==(TextView other) const {
    if (length_ != other.length_) return false;
    for (unsigned at = 0; at < length_; ++at) {
      if (chars_[at] != other.chars_[at]) return false;
    }
    return true;
  }

 private:
  const char* chars_ = nullptr;
  unsigned length_ = 0;
};

template <unsigned Capacity>
class ShortText {
  static_assert(Capacity >= 1 && Capacity <= kMaxTextLength, "a short text holds 1 to 255");

 public:
  static constexpr unsigned kCapacity = Capacity;

  // The characters past the length are never read, so a text made while the
  // program runs leaves them as they are (clearing them would cost code in
  // every function that makes one). A text made at compile time must have
  // every byte set, and gets them cleared; global texts are declared
  // constinit, so that they are made at compile time and not by start-up code.
  constexpr ShortText() {
    if (std::is_constant_evaluated()) {
      for (char& c : chars_) c = 0;
    }
  }
  constexpr ShortText(TextView text) : ShortText() { Append(text); }  // NOLINT: cuts, by design
  template <unsigned N>
  constexpr ShortText(const char (&literal)[N]) : ShortText(TextView(literal)) {}  // NOLINT
  template <unsigned OtherCapacity>
  constexpr ShortText(const ShortText<OtherCapacity>& other)  // NOLINT
      : ShortText(other.View()) {}

  constexpr TextView View() const { return TextView(chars_, length_); }
  constexpr operator TextView() const { return View(); }  // NOLINT: the common currency

  constexpr unsigned Length() const { return length_; }
  constexpr bool Empty() const { return length_ == 0; }
  constexpr const char* Chars() const { return chars_; }
  constexpr char operator[](unsigned index) const { return chars_[index]; }
  constexpr void Set(unsigned index, char c) { chars_[index] = c; }

  // Appends what fits and drops the rest. While the program runs, that is
  // one block copy (a string instruction on DOS) rather than a loop per
  // character: texts are appended on every path of a run. A text may
  // append a view of itself: what it views lies below its end, where the
  // copy goes, so the two never overlap.
  constexpr ShortText& Append(TextView text) {
    const unsigned room = Capacity - length_;
    const unsigned count = text.Length() < room ? text.Length() : room;
    if (std::is_constant_evaluated()) {
      for (unsigned at = 0; at < count; ++at) chars_[length_ + at] = text[at];
    } else if (count != 0) {
      __builtin_memcpy(chars_ + length_, text.Chars(), count);
    }
    length_ = static_cast<std::uint8_t>(length_ + count);
    return *this;
  }
  constexpr ShortText& Append(char c) {
    if (length_ < Capacity) chars_[length_++] = c;
    return *this;
  }
  constexpr ShortText& operator+=(TextView text) { return Append(text); }
  constexpr ShortText& operator+=(char c) { return Append(c); }

  // Keeps the first `count` characters.
  constexpr void Truncate(unsigned count) {
    if (count < length_) length_ = static_cast<std::uint8_t>(count);
  }
  constexpr void Clear() { length_ = 0; }

  constexpr bool operator==(TextView other) const { return View() == other; }

 private:
  std::uint8_t length_ = 0;
  char chars_[Capacity];
};

// The text of the widest kind; joins and results without a stated capacity.
using Text = ShortText<kMaxTextLength>;

// Joining two texts gives a text of capacity 255, which is then cut to the
// capacity of wherever it is stored: `ShortText<80> path = dir + "SETVAR.BAT";`
constexpr Text operator+(TextView left, TextView right) {
  Text joined(left);
  joined.Append(right);
  return joined;
}
constexpr Text operator+(TextView left, char right) {
  Text joined(left);
  joined.Append(right);
  return joined;
}
constexpr Text operator+(char left, TextView right) {
  Text joined;
  joined.Append(left);
  joined.Append(right);
  return joined;
}

// A join whose left side is itself the result of a join appends to that
// result in place, so a chain of joins fills one text instead of copying a
// new one at every step. (Only a temporary Text qualifies: a named text or
// one of another capacity is never changed.)
//
// The price: a chain of two or more joins hands back a reference to the
// first join's temporary, which dies at the end of the statement. Store a
// chain by value or use it within the statement; never bind it to a
// reference, which would point at a dead text:
//   Text line = "SET " + name + '=' + value;    // fine: a copy
//   Write(file, "SET " + name + '=' + value);   // fine: used in the statement
//   const Text& line = "SET " + name + '=' + value;  // dangles
//   auto&& line = "SET " + name + '=' + value;       // dangles too
template <class Joined>
requires std::is_same_v<Joined, Text>
[[gnu::noinline]] constexpr Text&& operator+(Joined&& left, TextView right) {
  left.Append(right);
  return static_cast<Text&&>(left);
}
// A literal is passed by its address alone, and its end found by its
// terminating zero: one argument less at each of the many joins of messages.
[[gnu::noinline]] constexpr Text&& JoinLiteral(Text&& left, const char* literal) {
  unsigned length = 0;
  while (literal[length] != 0) ++length;
  left.Append(TextView(literal, length));
  return static_cast<Text&&>(left);
}
template <class Joined, unsigned N>
requires std::is_same_v<Joined, Text>
constexpr Text&& operator+(Joined&& left, const char (&literal)[N]) {
  return JoinLiteral(static_cast<Text&&>(left), literal);
}
template <class Joined>
requires std::is_same_v<Joined, Text>
constexpr Text&& operator+(Joined&& left, char right) {
  left.Append(right);
  return static_cast<Text&&>(left);
}

// A text of one character.
constexpr ShortText<1> OneChar(char c) {
  ShortText<1> text;
  text.Append(c);
  return text;
}

}  // namespace tamrik
