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
//   PROBE FILL        fills the graphics memory at A000h and the text memory
//                     at B800h with a pattern
//   PROBE VIDEO file  writes the video mode, columns and rows of the BIOS
//                     data area and a checksum of the memory that FILL fills
//   PROBE KEYS        types ahead F11, F12, Ctrl+Up, Ctrl+Down and "a"
//                     (int 16h function 05h)
//   PROBE LIST file   takes every key out of the keyboard buffer (functions
//                     11h and 10h) and writes them as hex words
//   PROBE STATICS file  writes a zero-initialised variable and one that a
//                     static constructor set (the BIOS's memory size), then
//                     leaves the first non-zero for the next run of PROBE,
//                     which DOS loads at the same place
// It ends with exit code 0, or 1 for a command it does not know.
#include "../support/dos_words.h"
#include "driver/switch_reader.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/dos/dos.h"
#include "platform/entry.h"
#include "platform/environment.h"
#include "platform/machine.h"
#include "platform/program_end.h"
#include "platform/text_file.h"
#include "text/text_utilities.h"

namespace tamrik {

namespace {

using namespace platform;
using platform::dos::PokeByte;

constexpr unsigned kRows = 25;

volatile std::uint16_t left_by_last_run;

Text ParamStr(unsigned index) {
  return testing::DosWord(index);
}

std::uint8_t ParamCount() {
  return testing::DosWordCount();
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
  CallInterrupt(kVideoBios, {ax});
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
  CallInterrupt(0x1B, CallInterrupt(0x16, {.ax = 0x0500}));  // store a keystroke: CX = 0000h
}

// The video memory that a graphics or text mode shows: 64 KiB at A000h and
// 32 KiB at B800h.
constexpr std::uint16_t kFilled[][2] = {{0xA000, 0}, {0xB800, 0x8000}};

void Fill() {
  for (const auto& area : kFilled) {
    std::uint16_t offset = 0;
    do {
      PokeByte(area[0], offset, static_cast<std::uint8_t>(offset * 7 + (offset >> 8)));
    } while (++offset != area[1]);
  }
}

void Video(TextView name) {
  std::uint32_t sum = 0;
  for (const auto& area : kFilled) {
    std::uint16_t offset = 0;
    do {
      sum = sum * 31 + PeekByte(area[0], offset);
    } while (++offset != area[1]);
  }
  TextFile file;
  Bind(file, name);
  Create(file);
  Write(file, IntToText(PeekByte(0x40, 0x49)) + " " + IntToText(PeekByte(0x40, 0x4A)) + " " +
                  IntToText(PeekByte(0x40, 0x84) + 1) + " " +
                  IntToText(static_cast<std::int32_t>(sum & 0x7FFFFFFF)));
  WriteLineEnd(file);
  Close(file);
}

void TypeAhead() {
  constexpr std::uint16_t kKeys[] = {0x8500, 0x8600, 0x8D00, 0x9100, 0x1E61};
  for (std::uint16_t key : kKeys) {
    CallInterrupt(0x16, {.ax = 0x0500, .cx = key});
  }
}

char HexDigit(unsigned value) {
  return static_cast<char>(value < 10 ? '0' + value : 'A' + value - 10);
}

void ListKeys(TextView name) {
  TextFile file;
  Bind(file, name);
  Create(file);
  for (;;) {
    // The buffer is empty when its head has caught up with its tail.
    if (PeekWord(kBiosDataSegment, kBdaKeyHead) == PeekWord(kBiosDataSegment, kBdaKeyTail)) break;
    const Registers read = CallInterrupt(0x16, {.ax = 0x1000});
    Text word;
    for (int shift = 12; shift >= 0; shift -= 4) word += HexDigit(read.ax >> shift & 0xFu);
    Write(file, word + " ");
  }
  WriteLineEnd(file);
  Close(file);
}

void PressCtrlC() {
  CallInterrupt(0x16, {.ax = 0x0500, .cx = 0x2E03});  // scan code of C, character 03h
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
  } else if (command == "FILL") {
    Fill();
  } else if (command == "VIDEO") {
    Video(ParamStr(2));
  } else if (command == "KEYS") {
    TypeAhead();
  } else if (command == "LIST") {
    ListKeys(ParamStr(2));
  } else if (command == "CTRLC") {
    PressCtrlC();
    WriteConsole("not halted");
  } else {
    Halt(1);
  }
  Halt(0);
}

}  // namespace tamrik
