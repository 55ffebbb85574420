// Which kind of display adapter the PC has, as far as writing to its screen
// memory is concerned: where that memory is, and whether a write must wait
// for the beam to be out of the way. The original colour adapter shows snow
// when its memory is written while it draws; EGA and later do not.
#pragma once

#include <cstdint>

namespace tamrik {

// Where the adapter keeps the screen's cells (B000h or B800h); 0 before
// InitVideo, so a write too early shows up at once.
extern std::uint16_t VideoSeg;
// Set on a colour adapter older than the EGA.
extern bool SnowWait;

void InitVideo();
// The current video mode as the BIOS reports it.
std::uint8_t GetVideoMode();
// True for an EGA or VGA, told apart by the BIOS requests only they know.
bool HasEgaOrVga();

}  // namespace tamrik
