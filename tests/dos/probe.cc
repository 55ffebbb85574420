// PROBE.EXE, the DOSBox suite's helper, built with the same DOS runtime as
// TAMRIK.EXE. One command per run:
//   PROBE DUMP file   writes the 80x25 cells of the text screen (character,
//                     attribute) and then the cursor's column and row
//   PROBE MODE hhhh   calls the video BIOS with AX = hhhh (hex): 0003 sets
//                     mode 3, 1112 loads the 8x8 font for 50 rows
//   PROBE ATTR hh     gives every cell of the screen attribute hh (hex)
//   PROBE INFO file   writes what the runtime saw at start-up, one item a line:
//                     start-up mode, attribute, parameter count, parameters
//                     0..n, and the value of the environment variable named
//                     by the last parameter
//   PROBE BREAK       presses Ctrl-Break the way the keyboard BIOS reports it,
//                     then writes to the console, which must end the program
//                     with 255
//   PROBE CTRLC       puts Ctrl-C into the keyboard buffer, then the same
//   PROBE WRITE text  writes the text to the console
//   PROBE STATICS file  writes a zero-initialised variable and one that a
//                     static constructor set (the BIOS's memory size), then
//                     leaves the first non-zero for the next run of PROBE,
//                     which DOS loads at the same place
// It ends with exit code 0, or 1 for a command it does not know.
#include "driver/switch_reader.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/entry.h"
#include "platform/environment.h"
#include "platform/machine.h"
#include "platform/program_end.h"
#include "platform/text_file.h"
#include "text/text_utilities.h"

namespace tamrik {

namespace {

using namespace platform;

constexpr unsigned kRows = 25;

volatile std::uint16_t left_by_last_run;

// Parameter `index` of the command tail, split by the program's own rule
// (JoinParams) and then taken apart at the single spaces that it leaves;
// parameter 0 is the program's path, and one past the last is empty.
Text ParamStr(unsigned index) {
  if (index == 0) return ProgramPath();
  const ShortText<80> joined = JoinParams(RawCommandTail());
  TextView rest = joined.View();
  for (unsigned number = 1; !rest.Empty(); ++number) {
    const int space = rest.Find(' ');
    const TextView word = space < 0 ? rest : rest.First(static_cast<unsigned>(space));
    if (number == index) return word;
    rest = space < 0 ? TextView() : rest.From(static_cast<unsigned>(space) + 1);
  }
  return Text();
}

std::uint8_t ParamCount() {
  std::uint8_t count = 0;
  while (!ParamStr(count + 1u).Empty()) ++count;
  return count;
}
const std::uint16_t base_memory_kib = PeekWord(0x40, 0x13);

std::uint16_t ParseHex(TextView text) {
  unsigned value = 0;
  for (unsigned i = 0; i < text.Length(); ++i) {
    const char c = UpperChar(text[i]);
    value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'A' + 10);
  }
  return static_cast<std::uint16_t>(value);
}

// Text screen memory: B000h in the monochrome mode 7, else B800h.
std::uint16_t ScreenSegment() {
  return PeekByte(0x40, 0x49) == 7 ? 0xB000 : 0xB800;
}

void Dump(TextView name) {
  const std::uint16_t segment = ScreenSegment();
  TextFile file;
  Bind(file, name);
  Create(file);
  for (unsigned row = 0; row < kRows; ++row) {
    ShortText<2 * kScreenColumns> cells;
    for (unsigned i = 0; i < 2 * kScreenColumns; ++i) {
      cells.Append(
          static_cast<char>(PeekByte(segment, static_cast<std::uint16_t>(CellOffset(row, 0) + i))));
    }
    Write(file, cells);
  }
  Write(file, OneChar(static_cast<char>(CursorColumn())));
  Write(file, OneChar(static_cast<char>(CursorRow())));
  Close(file);
}

void CallVideoBios(std::uint16_t ax) {
  Registers registers;
  registers.ax = ax;
  CallInterrupt(kVideoBios, registers);
}

void PaintScreen(std::uint8_t attribute) {
  const std::uint16_t segment = ScreenSegment();
  for (unsigned cell = 0; cell < kScreenColumns * kRows; ++cell) {
    PokeByte(segment, static_cast<std::uint16_t>(CellOffset(0, cell) + 1), attribute);
  }
}

void Statics(TextView name) {
  TextFile file;
  Bind(file, name);
  Create(file);
  Write(file, IntToText(left_by_last_run) + " " + IntToText(base_memory_kib));
  WriteLineEnd(file);
  Close(file);
  left_by_last_run = 0xAAAA;
}

void Info(TextView name) {
  TextFile file;
  Bind(file, name);
  Create(file);
  const auto line = [&file](TextView text) {
    Write(file, text);
    WriteLineEnd(file);
  };
  line(IntToText(StartupMode()));
  line(IntToText(TextAttr()));
  const std::uint8_t count = ParamCount();
  line(IntToText(count));
  for (std::uint8_t i = 0; i <= count; ++i) line(ParamStr(i));
  line(GetEnv(ParamStr(count)));
  Close(file);
}

// The keyboard BIOS's answer to Ctrl-Break: bit 7 of 0040:0071 set, a zero
// word in the keyboard buffer, and a call of interrupt 1Bh.
void PressCtrlBreak() {
  PokeByte(0x40, 0x71, static_cast<std::uint8_t>(PeekByte(0x40, 0x71) | 0x80));
  Registers registers;
  registers.ax = 0x0500;  // store a keystroke: CX = 0000h
  CallInterrupt(0x16, registers);
  CallInterrupt(0x1B, registers);
}

void PressCtrlC() {
  Registers registers;
  registers.ax = 0x0500;
  registers.cx = 0x2E03;  // scan code of C, character 03h
  CallInterrupt(0x16, registers);
}

}  // namespace

void ProgramEntry() {
  const Text command = UpperText(ParamStr(1));
  if (command == "DUMP") {
    Dump(ParamStr(2));
  } else if (command == "MODE") {
    CallVideoBios(ParseHex(ParamStr(2)));
  } else if (command == "ATTR") {
    PaintScreen(static_cast<std::uint8_t>(ParseHex(ParamStr(2))));
  } else if (command == "INFO") {
    Info(ParamStr(2));
  } else if (command == "BREAK") {
    PressCtrlBreak();
    WriteConsole("not halted");
  } else if (command == "STATICS") {
    Statics(ParamStr(2));
  } else if (command == "WRITE") {
    WriteConsole(ParamStr(2));
  } else if (command == "CTRLC") {
    PressCtrlC();
    WriteConsole("not halted");
  } else {
    Halt(1);
  }
  Halt(0);
}

}  // namespace tamrik
