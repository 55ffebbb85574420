// The emulated PC behind machine.h on the host and on Windows, where no
// program may touch the BIOS or screen memory: 1 MiB + 64 KiB of real-mode
// memory (so every segment:offset up to FFFF:FFFF lands inside it), the
// interrupt vector table, the BIOS data area, text screen memory at B000h and
// B800h, a video BIOS and a mouse driver answering as the chosen adapter and
// driver would, and the colour adapter's status port 3DAh. Everything the
// program asks of the machine is written to an event log.
//
// The whole state is one plain struct, so that it can live in memory shared
// between a test and the child process that runs the code under test.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/machine.h"

namespace tamrik::emulated {

// Display adapter classes, by how they answer the three EGA/VGA probes of the
// video BIOS: a VGA answers the first (AX=1C00h), an EGA only the third
// (AH=12h BL=10h, which also changes BX and CX), monochrome and CGA none.
enum class Adapter : std::uint8_t { kMonochrome, kCga, kEga, kVga };

// The mouse driver behind interrupt 33h. kNone leaves vector 33h at 0000:0000;
// the other two point it at a handler. kDriver answers the reset (function 0)
// with AX=FFFFh and BX=2 buttons; kIgnoresReset returns with every register
// as it was, so AX stays 0.
enum class Mouse : std::uint8_t { kNone, kDriver, kIgnoresReset };

// The machine as it stands when the program starts.
struct PcSetup {
  Adapter adapter = Adapter::kVga;
  // Bit 7 set means "mode set without clearing", as a BIOS reports it: the
  // mode itself is the low seven bits and function 0Fh returns all eight.
  std::uint8_t video_mode = 3;
  std::uint8_t rows_byte = 24;  // BIOS data byte 0040:0084, rows minus one
  Mouse mouse = Mouse::kNone;
  std::uint8_t cursor_column = 1, cursor_row = 1;  // counted from 1
  std::uint8_t screen_attr = 0x07;                 // of every visible cell
  // Tests read what the program asked of the machine; the program itself
  // has no use for the log.
  bool log_events = true;
  // A program run waits out its pauses and its key waits on the terminal; a
  // test's PC runs on no clock at all: pauses are only logged, and a key
  // wait with nothing typed ahead is answered with 0 at once.
  bool real_time = false;
};

// The rows the console uses: the BIOS byte plus one on EGA and VGA, which
// keep it (at most 255), and 25 on the older adapters, which do not.
unsigned ConsoleRows(const PcSetup& setup);

// The PC's fixed addresses (machine.h), under the names the emulation uses.
using platform::CellOffset;
using platform::CursorShape;
using platform::kBdaColumns;
using platform::kBdaCursorColumn;
using platform::kBdaCursorEnd;
using platform::kBdaCursorRow;
using platform::kBdaCursorStart;
using platform::kBdaRows;
using platform::kBdaVideoFlags;
using platform::kBdaVideoMode;
using platform::kBiosDataSegment;
using platform::kBiosMonochromeCursor;
using platform::kColour80Mode;
using platform::kColourCursor;
using platform::kColourSegment;
using platform::kCursorHidden;
using platform::kMonochromeMode;
using platform::kMonochromeSegment;
using platform::kMouseDriver;
using platform::kScreenColumns;
using platform::kStatusPort;
using platform::kVideoBios;

// What port 3DAh shows on successive reads, round and round: display (bits 0
// and 3 clear), horizontal retrace (bit 0 set) and vertical retrace (bits 0
// and 3 set). A retrace wait that starts at any point of it ends, and the
// cycle holds a wait that starts in each of the three states.
inline constexpr std::uint8_t kRetraceCycle[] = {0x00, 0x00, 0x01, 0x01, 0x00, 0x09, 0x09, 0x09};

// The answers of the video BIOS models. A VGA answers function 1Ch with the
// size of its state buffer in 64-byte blocks; EGA and VGA answer the EGA
// information request (12h, BL=10h) with BH = mono flag, BL = memory size
// (3 = 256 KiB), CH = feature bits and CL = switch settings.
inline constexpr std::uint16_t kVgaStateBlocks = 0x0020;
inline constexpr std::uint8_t kEgaMemory = 3;
inline constexpr std::uint8_t kEgaSwitchesColour = 0x09;
inline constexpr std::uint8_t kEgaSwitchesMono = 0x0B;
inline constexpr std::uint16_t kMouseButtons = 2;

enum class EventKind : std::uint8_t {
  kInterrupt,      // interrupt, before, after
  kPortRead,       // port, value
  kInterruptsOff,  // DisableInterrupts
  kInterruptsOn,   // EnableInterrupts
  kPokeWord,       // segment, offset, value (the program's direct writes)
  kToneOn,         // value = hertz
  kToneOff,
  kPause,        // value = milliseconds
  kReadKey,      // value = the character returned
  kClearScreen,  // value = the attribute it cleared with
};

struct Event {
  EventKind kind = EventKind::kInterrupt;
  std::uint8_t interrupt = 0;
  std::uint16_t port = 0;
  std::uint16_t segment = 0, offset = 0;
  std::uint16_t value = 0;
  platform::Registers before, after;
};

inline constexpr std::size_t kMemorySize = 0x110000;
inline constexpr std::size_t kEventCapacity = 1 << 15;

struct PcState {
  PcSetup setup;
  std::uint8_t memory[kMemorySize];
  std::uint8_t retrace_phase;
  bool interrupts_enabled;
  // The console (console.h) keeps its state here too, so that a test sees it.
  std::uint8_t text_attr;
  std::uint8_t console_rows;
  std::uint16_t startup_mode;
  bool events_dropped;  // the log was full and later events were not kept
  // Set by the first store that changes a byte of text screen memory after
  // start-up: until then nothing has been drawn that anyone must be shown.
  bool screen_changed;
  // Keys typed before the program asked for one, as in the BIOS's keyboard
  // buffer; a key wait takes these first. Only a test types ahead this way.
  char typed_keys[16];
  std::uint8_t typed_count, typed_taken;
  std::size_t event_count;
  Event events[kEventCapacity];
};

// Puts the machine into its start-up state: the vectors, the BIOS data area,
// every visible cell of the mode's screen a blank in `setup.screen_attr`,
// interrupts enabled, an empty log. `pc` must be all zero when it is called,
// as static storage and anonymous mappings are: the rest of the memory is
// left alone, so that its pages are never touched.
void ResetPc(PcState& pc, const PcSetup& setup);

// The PC that machine.h and the console work on; null until one is attached.
void AttachPc(PcState* pc);
PcState& Pc();

void LogEvent(const Event& event);
// An event that carries at most a value.
void LogEvent(EventKind kind, std::uint16_t value = 0);

// Byte and word access for the emulation's own code (the console, the
// presenters):
// the same addressing as PeekByte/PokeWord but never logged.
std::uint8_t ReadByte(const PcState& pc, std::uint16_t segment, std::uint16_t offset);
std::uint16_t ReadWord(const PcState& pc, std::uint16_t segment, std::uint16_t offset);
void StoreByte(PcState& pc, std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
void StoreWord(PcState& pc, std::uint16_t segment, std::uint16_t offset, std::uint16_t value);

// Takes the next key typed ahead into the PC's keyboard buffer; false when
// it is empty.
bool TakeTypedKey(char& key);

// The segment of the text screen in the current mode: B000h in mode 7, else B800h.
std::uint16_t ScreenSegment(const PcState& pc);

}  // namespace tamrik::emulated
