// The console: a text screen with a cursor and one current attribute byte
// (bits 0-3 foreground, 4-6 background, 7 blink). Text goes to the screen, not
// to standard output: at the cursor, in the current attribute, wrapping after
// the right edge and scrolling at the bottom. Columns and rows count from 1.
//
// At start-up a video mode other than 0-3 and 7 becomes mode 3, and the
// current attribute is taken from the screen cell under the cursor with bit 7
// cleared. Ctrl-Break during console output ends the program with exit code
// 255 (through the exit procedures, see program_end.h).
#pragma once

#include <cstdint>

#include "text/short_text.h"

namespace tamrik::platform {

// The video mode at start-up, plus 256 when the screen had more than 25 rows.
std::uint16_t StartupMode();

std::uint8_t TextAttr();
void SetTextAttr(std::uint8_t attribute);
// attribute := (attribute AND 70h) OR colour; of the colour only the
// foreground nibble and the blink bit count.
void SetForeground(std::uint8_t colour);
// attribute := (attribute AND 8Fh) OR (colour AND 7) * 16.
void SetBackground(std::uint8_t colour);

void WriteConsole(TextView text);
// Carriage return and line feed: column 1 of the next row, scrolling at the bottom.
void WriteConsoleLineEnd();
// Clears from the cursor to the end of its row in the current attribute; the cursor stays.
void ClearToEndOfLine();
// Clears the whole screen in the current attribute; the cursor goes to 1, 1.
void ClearScreen();

std::uint8_t CursorColumn();
std::uint8_t CursorRow();
// A position outside the screen is ignored.
void MoveCursor(std::uint8_t column, std::uint8_t row);

// Waits for one key press and returns its character (0 for a special key).
char ReadKey();

// The speaker sounds at `hertz` until ToneOff.
void ToneOn(std::uint16_t hertz);
void ToneOff();
void Pause(std::uint16_t milliseconds);

}  // namespace tamrik::platform
