// The console is the PC's text screen, not standard output: redirecting the
// program's output must not hide its messages from the person at the
// keyboard. Writing works like a teletype at the cursor, in one current
// attribute (text_attribute.h), wrapping at the right edge and scrolling at
// the bottom row. Columns and rows count from 1.
//
// The console works in a text mode: a graphics mode is replaced by mode 3
// (on DOS only once something is shown, so that a silent run leaves the
// screen alone). It takes over the attribute of the cell under the cursor,
// without blink, so that the program's plain text looks like what was
// already on screen.
// Ctrl-Break is noticed at the next console output and ends the program with
// kExitError, through the exit procedures (program_end.h).
#pragma once

#include <cstdint>

#include "text/short_text.h"

namespace tamrik::platform {

// The video mode at start-up, plus kMoreThan25Rows when the screen had more
// than 25 rows.
std::uint16_t StartupMode();
inline constexpr std::uint16_t kMoreThan25Rows = 256;

std::uint8_t TextAttr();
void SetTextAttr(std::uint8_t attribute);
// Change one half of the current attribute; see WithForeground and
// WithBackground for which bits each keeps.
void SetForeground(std::uint8_t colour);
void SetBackground(std::uint8_t colour);

void WriteConsole(TextView text);
// Moves to the start of the next row, scrolling when the cursor is on the last.
void WriteConsoleLineEnd();
// Blanks the rest of the cursor's row in the current attribute; the cursor stays.
void ClearToEndOfLine();
// Blanks the screen in the current attribute and homes the cursor.
void ClearScreen();
// What the screen shows from now on answers a request (help, version)
// rather than reporting a failure. A target that can hand text to a file or
// pipe then sends it to standard output rather than standard error; on DOS
// the screen is the only place either way.
void AnswerOnStandardOutput();

std::uint8_t CursorColumn();
std::uint8_t CursorRow();
// Does nothing for a position off the screen.
void MoveCursor(std::uint8_t column, std::uint8_t row);

// Readies the screen for direct writes to its memory, as console output
// does: a start-up mode without 80-column text is replaced here at the latest.
void ShowTextScreen();

// Waits for a key; a key without a character (arrows, function keys) gives 0.
char ReadKey();

// The speaker keeps sounding until ToneOff.
void ToneOn(std::uint16_t hertz);
void ToneOff();
void Pause(std::uint16_t milliseconds);

}  // namespace tamrik::platform
