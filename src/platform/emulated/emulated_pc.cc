// The emulated PC: memory, the video BIOS and mouse driver models, the status
// port, and machine.h on top of them.
#include "platform/emulated/emulated_pc.h"

namespace tamrik::emulated {

using platform::HighByte;
using platform::LowByte;
using platform::MakeWord;
using platform::Registers;

namespace {

PcState* attached = nullptr;

std::uint32_t Linear(std::uint16_t segment, std::uint16_t offset) {
  return static_cast<std::uint32_t>(segment) * 16 + offset;
}

// Where the handlers of the vector table point: the BIOS's own code, and a
// resident mouse driver when there is one.
constexpr std::uint16_t kBiosCodeSegment = 0xF000;
constexpr std::uint16_t kBiosIret = 0xFF53;
constexpr std::uint16_t kMouseDriverSegment = 0x0C80;
constexpr std::uint16_t kMouseDriverOffset = 0x0040;

bool HasEgaBios(Adapter adapter) {
  return adapter == Adapter::kEga || adapter == Adapter::kVga;
}

std::uint8_t ModeWithFlag(const PcState& pc) {
  const auto mode = ReadByte(pc, kBiosDataSegment, kBdaVideoMode);
  const auto flags = ReadByte(pc, kBiosDataSegment, kBdaVideoFlags);
  return static_cast<std::uint8_t>(mode | (flags & 0x80));
}

// Interrupt 10h. Every adapter knows functions 0Fh and 01h; the probes are
// answered by the adapters that know them. A request an adapter does not
// know returns with every register as it was.
void VideoBios(PcState& pc, Registers& r) {
  const Adapter adapter = pc.setup.adapter;
  switch (HighByte(r.ax)) {
    case 0x0F:  // get video mode
      r.ax = MakeWord(ReadByte(pc, kBiosDataSegment, kBdaColumns), ModeWithFlag(pc));
      platform::SetHighByte(r.bx, 0);  // active page
      return;
    case 0x01:  // set cursor type
      StoreByte(pc, kBiosDataSegment, kBdaCursorStart, HighByte(r.cx));
      StoreByte(pc, kBiosDataSegment, kBdaCursorEnd, LowByte(r.cx));
      return;
    case 0x1C:  // video state buffer size (AL=0)
      if (adapter == Adapter::kVga && LowByte(r.ax) == 0) {
        platform::SetLowByte(r.ax, 0x1C);
        r.bx = kVgaStateBlocks;
      }
      return;
    case 0x12:  // alternate select
      if (LowByte(r.bx) == 0x32 && adapter == Adapter::kVga) {
        platform::SetLowByte(r.ax, 0x12);  // video addressing switched as asked
      } else if (LowByte(r.bx) == 0x10 && HasEgaBios(adapter)) {
        const bool mono = (ReadByte(pc, kBiosDataSegment, kBdaVideoMode) == kMonochromeMode);
        r.bx = MakeWord(mono ? 1 : 0, kEgaMemory);
        r.cx = MakeWord(0, mono ? kEgaSwitchesMono : kEgaSwitchesColour);
      }
      return;
    default:
      return;
  }
}

// Interrupt 33h: only the reset is modelled.
void MouseDriver(const PcState& pc, Registers& r) {
  if (pc.setup.mouse != Mouse::kDriver || r.ax != 0) return;
  r.ax = 0xFFFF;
  r.bx = kMouseButtons;
}

std::uint8_t StatusPort(PcState& pc) {
  const std::uint8_t value = kRetraceCycle[pc.retrace_phase];
  pc.retrace_phase = static_cast<std::uint8_t>((pc.retrace_phase + 1) % sizeof kRetraceCycle);
  return value;
}

}  // namespace

std::uint8_t ReadByte(const PcState& pc, std::uint16_t segment, std::uint16_t offset) {
  return pc.memory[Linear(segment, offset)];
}

// A word at offset FFFFh takes its high byte from offset 0 of the same
// segment, as the 8086 does; the address never leaves the memory.
std::uint16_t ReadWord(const PcState& pc, std::uint16_t segment, std::uint16_t offset) {
  return MakeWord(ReadByte(pc, segment, static_cast<std::uint16_t>(offset + 1)),
                  ReadByte(pc, segment, offset));
}

void StoreByte(PcState& pc, std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
  const std::uint32_t at = Linear(segment, offset);
  constexpr std::uint32_t kScreenStart = std::uint32_t{kMonochromeSegment} * 16;
  constexpr std::uint32_t kScreenEnd = (std::uint32_t{kColourSegment} + 0x800) * 16;
  if (pc.memory[at] != value && at >= kScreenStart && at < kScreenEnd) pc.screen_changed = true;
  pc.memory[at] = value;
}

void StoreWord(PcState& pc, std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
  StoreByte(pc, segment, offset, LowByte(value));
  StoreByte(pc, segment, static_cast<std::uint16_t>(offset + 1), HighByte(value));
}

std::uint16_t ScreenSegment(const PcState& pc) {
  return ReadByte(pc, kBiosDataSegment, kBdaVideoMode) == kMonochromeMode ? kMonochromeSegment
                                                                          : kColourSegment;
}

bool TakeTypedKey(char& key) {
  PcState& pc = Pc();
  if (pc.typed_taken >= pc.typed_count) return false;
  key = pc.typed_keys[pc.typed_taken++];
  return true;
}

unsigned ConsoleRows(const PcSetup& setup) {
  if (!HasEgaBios(setup.adapter)) return 25;
  return setup.rows_byte == 255 ? 255u : setup.rows_byte + 1u;
}

void ResetPc(PcState& pc, const PcSetup& setup) {
  // The memory is already zero, and the pages nobody touches are never
  // faulted in: a run only pays for the vector table, the BIOS data area and
  // the screen page it uses.
  pc.setup = setup;
  pc.retrace_phase = 0;
  pc.interrupts_enabled = true;
  pc.text_attr = setup.screen_attr;
  pc.console_rows = 25;
  pc.startup_mode = 0;
  pc.events_dropped = false;
  pc.typed_count = 0;
  pc.typed_taken = 0;
  pc.event_count = 0;

  // The vector table and the screen are filled straight into the memory:
  // they are the largest parts of the start-up state, and no stored byte of
  // theirs needs the screen's change check that StoreByte makes.
  for (unsigned vector = 0; vector < 256; ++vector) {
    std::uint8_t* entry = &pc.memory[vector * 4];
    entry[0] = LowByte(kBiosIret);
    entry[1] = HighByte(kBiosIret);
    entry[2] = LowByte(kBiosCodeSegment);
    entry[3] = HighByte(kBiosCodeSegment);
  }
  const bool mouse = setup.mouse != Mouse::kNone;
  StoreWord(pc, 0, kMouseDriver * 4, mouse ? kMouseDriverOffset : 0);
  StoreWord(pc, 0, kMouseDriver * 4 + 2, mouse ? kMouseDriverSegment : 0);

  const auto mode = static_cast<std::uint8_t>(setup.video_mode & 0x7F);
  const bool mono = (mode == kMonochromeMode);
  StoreByte(pc, kBiosDataSegment, kBdaVideoMode, mode);
  StoreByte(pc, kBiosDataSegment, kBdaVideoFlags, setup.video_mode & 0x80);
  StoreWord(pc, kBiosDataSegment, kBdaColumns, kScreenColumns);
  StoreByte(pc, kBiosDataSegment, kBdaCursorColumn,
            static_cast<std::uint8_t>(setup.cursor_column - 1));
  StoreByte(pc, kBiosDataSegment, kBdaCursorRow, static_cast<std::uint8_t>(setup.cursor_row - 1));
  const CursorShape cursor = mono ? kBiosMonochromeCursor : kColourCursor;
  StoreByte(pc, kBiosDataSegment, kBdaCursorStart, cursor.start);
  StoreByte(pc, kBiosDataSegment, kBdaCursorEnd, cursor.end);
  StoreByte(pc, kBiosDataSegment, kBdaRows, setup.rows_byte);

  const unsigned rows = ConsoleRows(setup);
  std::uint8_t* screen = &pc.memory[Linear(ScreenSegment(pc), 0)];
  for (unsigned cell = 0; cell < rows * kScreenColumns; ++cell) {
    screen[cell * 2] = ' ';
    screen[cell * 2 + 1] = setup.screen_attr;
  }
  pc.screen_changed = false;
}

void AttachPc(PcState* pc) {
  attached = pc;
}

PcState& Pc() {
  return *attached;
}

void LogEvent(const Event& event) {
  PcState& pc = Pc();
  if (!pc.setup.log_events) return;
  if (pc.event_count == kEventCapacity) {
    pc.events_dropped = true;
    return;
  }
  pc.events[pc.event_count++] = event;
}

void LogEvent(EventKind kind, std::uint16_t value) {
  Event event;
  event.kind = kind;
  event.value = value;
  LogEvent(event);
}

}  // namespace tamrik::emulated

namespace tamrik::platform {

using emulated::Event;
using emulated::EventKind;
using emulated::Pc;

namespace {

void LogPoke(EventKind kind, std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
  Event event;
  event.kind = kind;
  event.segment = segment;
  event.offset = offset;
  event.value = value;
  emulated::LogEvent(event);
}

}  // namespace

Registers CallInterrupt(std::uint8_t number, Registers registers) {
  Event event;
  event.kind = EventKind::kInterrupt;
  event.interrupt = number;
  event.before = registers;
  if (number == kVideoBios) emulated::VideoBios(Pc(), registers);
  if (number == kMouseDriver) emulated::MouseDriver(Pc(), registers);
  event.after = registers;
  emulated::LogEvent(event);
  return registers;
}

std::uint8_t PeekByte(std::uint16_t segment, std::uint16_t offset) {
  return emulated::ReadByte(Pc(), segment, offset);
}

std::uint16_t PeekWord(std::uint16_t segment, std::uint16_t offset) {
  return emulated::ReadWord(Pc(), segment, offset);
}

void PokeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
  emulated::StoreWord(Pc(), segment, offset, value);
  LogPoke(EventKind::kPokeWord, segment, offset, value);
}

// Port 3DAh runs through the retrace cycle; nothing else answers, and an
// unanswered port reads as FFh, as on a real bus.
std::uint8_t ReadPort(std::uint16_t port) {
  const std::uint8_t value = port == emulated::kStatusPort ? emulated::StatusPort(Pc()) : 0xFF;
  Event event;
  event.kind = EventKind::kPortRead;
  event.port = port;
  event.value = value;
  emulated::LogEvent(event);
  return value;
}

void DisableInterrupts() {
  Pc().interrupts_enabled = false;
  emulated::LogEvent(EventKind::kInterruptsOff);
}

void EnableInterrupts() {
  Pc().interrupts_enabled = true;
  emulated::LogEvent(EventKind::kInterruptsOn);
}

}  // namespace tamrik::platform
