// How much room a DOS shell's block leaves; see environment_room.h.
#include "platform/dos_shell/environment_room.h"

#include "platform/machine.h"

namespace tamrik::platform {

namespace {

// What a shell keeps free past the block's closing zero, beyond the bytes
// of the new entry, or it drops the SET. The shells differ, and a SET that
// any of them would drop is refused, so the strictest answer counts:
// - DOSBox's shell wants four bytes more than the entry (it clears a double
//   word after the last entry and compares with one byte to spare);
// - FreeCOM keeps what DOS 3 and later put after the closing zero, a word
//   that counts the strings that follow (the program's path) and those
//   strings, and wants one byte more; a COMMAND.COM that keeps them has no
//   more room than that either.
// Refusing a few bytes early beats a SET that the shell drops without a
// word. A count whose strings would run past the block is left over from
// earlier entries, not a count, and only the word is kept for it.
unsigned KeptPastBlock(std::uint16_t segment, unsigned closing_zero, unsigned size) {
  constexpr unsigned kDosBoxReserve = 4;
  const unsigned word = closing_zero + 1;
  unsigned strings = word + 2 <= size ? PeekWord(segment, static_cast<std::uint16_t>(word)) : 0;
  unsigned at = word + 2;
  for (; strings > 0 && at < size; --strings) {
    while (at < size && PeekByte(segment, static_cast<std::uint16_t>(at)) != 0) ++at;
    ++at;
  }
  if (strings > 0 || at > size) at = word + 2;
  const unsigned freecom_reserve = at - closing_zero;  // the word, its strings, one spare
  return freecom_reserve > kDosBoxReserve ? freecom_reserve : kDosBoxReserve;
}

}  // namespace

EnvironmentRoom RoomInShellBlock(std::uint16_t segment, unsigned size, TextView name,
                                 TextView value) {
  // The entries up to the empty one that ends them; the same name's entry
  // goes when SET gives the variable a new value.
  unsigned at = 0;
  unsigned given_back = 0;
  while (at < size && PeekByte(segment, static_cast<std::uint16_t>(at)) != 0) {
    const unsigned start = at;
    while (at < size && PeekByte(segment, static_cast<std::uint16_t>(at)) != 0) ++at;
    bool same = at - start > name.Length();
    for (unsigned i = 0; same && i <= name.Length(); ++i) {
      const char c = i < name.Length() ? name[i] : '=';
      same =
          PeekByte(segment, static_cast<std::uint16_t>(start + i)) == static_cast<std::uint8_t>(c);
    }
    ++at;
    if (same) given_back = at - start;
  }
  if (at >= size) return {};
  // SET with an empty value removes the variable; without one there is
  // nothing to remove. DOSBox checks the room for a removal too, and keeps
  // the old value when it finds too little.
  if (value.Empty() && given_back == 0) return {};
  EnvironmentRoom room;
  const unsigned reserve = KeptPastBlock(segment, at, size);
  const unsigned past_block = size - (at + 1);
  room.free = past_block + given_back;
  room.needed = name.Length() + 1 + value.Length() + 1 + reserve;
  return room;
}

}  // namespace tamrik::platform
