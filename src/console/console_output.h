// Everything the user sees is written through here: texts of at most 80
// characters at the cursor in a palette colour (0 black ... 15 white),
// centred on an 80-column line on request, and lines ended only where one is
// open. When the display was in a non-colour text mode at start-up, every
// colour is mapped onto black, light grey and white.
#pragma once

#include <cstdint>

#include "text/short_text.h"

namespace tamrik {

// On when the start-up text mode shows colour; settled once at start-up.
extern bool ColourMode;
// Palette number to the colour actually used: i -> i, or the monochrome
// mapping after UseMonoColours.
extern std::uint8_t ColourTable[16];
// While on, a text written at column 1 is centred on an 80-column line.
extern bool CentreMode;
// The console's text attribute when the program started.
extern std::int16_t StartAttr;

void UseMonoColours();
// Sets the foreground; the background stays.
void SetColour(std::int16_t colour);
void SetColours(std::int16_t foreground, std::int16_t background);
void SetCentreMode(bool on);
// Clears the screen in StartAttr and puts the cursor at column 1, row 1.
void ClearScreen();

void WriteText(std::int16_t colour, TextView text);
void WriteLine(std::int16_t colour, TextView text);
// Writes on a background, which is set back to black afterwards.
void WriteTextOn(std::int16_t foreground, std::int16_t background, TextView text);
void WriteLineOn(std::int16_t foreground, std::int16_t background, TextView text);
// Like WriteTextOn, but paints the rest of the row in the background first.
void WriteBarText(std::int16_t foreground, std::int16_t background, TextView text);
void WriteBarLine(std::int16_t foreground, std::int16_t background, TextView text);
// Writes a line end unless the cursor is at column 1.
void EndLine();
// Leaves the cursor at column 1 below exactly one empty line.
void BlankLine();

}  // namespace tamrik
