// A small program on the host platform, run by the terminal tests: a bar
// line in yellow on red across the whole row with its text centred, a
// centred text in light cyan, a word in blue followed by the start-up mode,
// and a word written straight into screen memory at row 20, column 75. It
// hides the cursor and leaves showing it again to the platform's end.
// Given the parameter "lines", it writes the lines "line 1" to "line 30"
// instead, five more than the screen holds.
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/entry.h"
#include "platform/machine.h"
#include "platform/program_end.h"
#include "text/text_utilities.h"

namespace tamrik {

namespace {

void WriteCentred(TextView text) {
  platform::MoveCursor(static_cast<std::uint8_t>((80 - text.Length()) / 2 + 1),
                       platform::CursorRow());
  platform::WriteConsole(text);
}

}  // namespace

void ProgramEntry() {
  using namespace platform;
  if (RawCommandTail() == TextView("lines")) {
    for (int line = 1; line <= 30; ++line) {
      WriteConsole("line " + IntToText(line));
      WriteConsoleLineEnd();
    }
    Halt(0);
  }
  const std::uint8_t start = TextAttr();
  CallInterrupt(0x10, {.ax = 0x0100, .cx = 0x2000});  // hide the cursor
  SetTextAttr(0x4E);
  ClearToEndOfLine();
  WriteCentred("BAR LINE");
  SetTextAttr(start);
  WriteConsoleLineEnd();
  SetTextAttr(0x0B);
  WriteCentred("Centred text");
  SetTextAttr(start);
  WriteConsoleLineEnd();
  SetTextAttr(0x01);
  WriteConsole("blue");
  SetTextAttr(start);
  WriteConsole(" mode " + IntToText(StartupMode()));
  WriteConsoleLineEnd();
  const TextView direct = "DIRECT";
  for (unsigned i = 0; i < direct.Length(); ++i) {
    PokeWord(0xB800, static_cast<std::uint16_t>(19 * 160 + (74 + i) * 2),
             MakeWord(0x1F, static_cast<std::uint8_t>(direct[i])));
  }
  Halt(0);
}

}  // namespace tamrik
