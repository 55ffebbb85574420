// The one door to the screen for the program's own texts. Callers speak in
// palette numbers (0 black ... 15 white) and never in attribute bytes, so the
// monochrome mapping is applied in a single place; a text longer than a
// screen row is cut rather than wrapped, and a line end is written only when
// something is open on the row, so callers need not track the cursor.
#pragma once

#include <cstdint>

#include "text/short_text.h"

namespace tamrik {

// On when the start-up text mode shows colour; settled once at start-up.
extern bool ColourMode;
// Palette number to the colour actually used: i -> i, or the monochrome
// mapping after UseMonoColours.
extern std::uint8_t ColourTable[16];
// While on, a text that starts a row is placed in the middle of the row.
extern bool CentreMode;
// Taken before the program changes anything, so that clearing and the end of
// the run can give the user back the colours they had.
extern std::int16_t StartAttr;

void UseMonoColours();
// Sets the foreground; the background stays.
void SetColour(std::int16_t colour);
void SetColours(std::int16_t foreground, std::int16_t background);
void SetCentreMode(bool on);
// Clears in the user's own colours (StartAttr) and homes the cursor.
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
// Ends any open row and adds one empty row, never two in a row.
void BlankLine();

}  // namespace tamrik
