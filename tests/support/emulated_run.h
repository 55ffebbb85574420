// Runs a piece of program code on a configured emulated PC, in a child
// process, and shows the test what became of the PC.
//
//   PcConfig config;
//   config.adapter = Adapter::kEga;
//   config.rows_byte = 42;
//   const RunResult run = RunOnEmulatedPc(config, [] {
//     InitVideo();
//     EXPECT_EQ(VideoSeg, 0xB800);  // checks inside the body count for the test
//     PutText(1, 43, 15, 4, "AB");
//   });
//   EXPECT_EQ(run.exit_code, 0);
//   EXPECT_EQ(run.Cell(1, 43), 0x4F41);
//   EXPECT_EQ(run.Events(EventKind::kInterrupt).size(), 2u);
//
// The child starts from the test process's globals (keep program code out
// of the test process itself, so each run starts from load values), starts
// the console on the PC, runs the body and then halts with exit code 0. Every
// end of the program in the child (Halt, a run-time error, Ctrl-Break) runs
// the exit procedures and ends the child with its exit code. Nothing is shown
// on a terminal, Pause only logs, and ReadKey answers from `keys` and then 0
// at once. A failed EXPECT or ASSERT inside the body fails the test, with the
// child's output attached; a body that crashes, or runs for more than a
// minute, fails the test too.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/emulated/emulated_pc.h"

namespace tamrik::host {

using emulated::Adapter;
using emulated::Event;
using emulated::EventKind;
using emulated::Mouse;
using emulated::PcState;

struct PcConfig : emulated::PcSetup {
  std::string command_tail;  // as DOS keeps it; the first 126 characters count
  std::string program_path = "C:\\TOOLS\\TAMRIK.EXE";
  std::vector<std::string> environment;  // "NAME=value" entries, in order
  std::string keys;                      // typed ahead, at most 16: what ReadKey returns, in order
  // The current directory of the run, where relative names such as
  // SETVAR.BAT and DEBUG.TXT land; empty: the test's own.
  std::filesystem::path current_folder;
};

class RunResult {
 public:
  int exit_code = -1;           // -1 when the child did not end by itself
  std::string standard_output;  // everything the child wrote to standard output

  // Cells of the screen segment of the video mode at the end (B000h in mode
  // 7, else B800h), by column and row from 1: attribute << 8 | character.
  std::uint16_t Cell(unsigned column, unsigned row) const;
  char Char(unsigned column, unsigned row) const;
  std::uint8_t Attr(unsigned column, unsigned row) const;
  // The 80 characters of a row without its trailing blanks.
  std::string RowText(unsigned row) const;

  // The console at the end.
  std::uint8_t CursorColumn() const;
  std::uint8_t CursorRow() const;
  std::uint8_t TextAttr() const;

  std::uint8_t PeekByte(std::uint16_t segment, std::uint16_t offset) const;
  std::uint16_t PeekWord(std::uint16_t segment, std::uint16_t offset) const;

  // The event log, in order; the second form keeps one kind.
  std::vector<Event> Events() const;
  std::vector<Event> Events(EventKind kind) const;

  const PcState& Pc() const { return *pc_; }

 private:
  friend RunResult RunOnEmulatedPc(const PcConfig&, const std::function<void()>&);
  std::shared_ptr<PcState> pc_;
};

RunResult RunOnEmulatedPc(const PcConfig& config, const std::function<void()>& body);

}  // namespace tamrik::host
