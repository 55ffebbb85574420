// The room that a DOS shell's environment block leaves for one more SET,
// worked out from the block itself. DOS finds the shell's block; the
// reckoning is shared so that the emulated PC can test it.
#pragma once

#include <cstdint>

#include "platform/environment.h"

namespace tamrik::platform {

// The block of `size` bytes at `segment`:0. Nothing (both 0) when its entries
// run to its end, or when an empty value has no entry to remove.
EnvironmentRoom RoomInShellBlock(std::uint16_t segment, unsigned size, TextView name,
                                 TextView value);

}  // namespace tamrik::platform
