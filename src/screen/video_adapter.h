// Where text screen memory lies and whether writes to it must wait for a
// retrace of the display (the snow of early colour adapters), settled once at
// start-up from the video BIOS.
#pragma once

#include <cstdint>

namespace tamrik {

// The real-mode segment of text screen memory; 0 until InitVideo has run.
extern std::uint16_t VideoSeg;
// Every write to screen memory waits for a retrace first.
extern bool SnowWait;

void InitVideo();
// The current video mode as the BIOS reports it.
std::uint8_t GetVideoMode();
// Whether the adapter answers any of the VGA or EGA requests.
bool HasEgaOrVga();

}  // namespace tamrik
