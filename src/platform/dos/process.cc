// What the program gets from DOS and gives back: the PSP's command tail and
// environment, the room in the parent's environment, the program file's
// path, the code address of a run-time error, and the exit through int 21h
// function 4Ch. The entry itself is main.cc; start.S hooks Ctrl-C.
#include "platform/command_line.h"
#include "platform/common/target.h"
#include "platform/dos/dos.h"
#include "platform/dos_shell/environment_room.h"
#include "platform/environment.h"
#include "platform/machine.h"

// Fields of the PSP, placed by dos.ld at their offsets in the program's segment.
extern "C" const std::uint16_t __psp_parent_segment;
extern "C" const std::uint16_t __psp_environment_segment;
extern "C" const char __psp_command_tail[128];

namespace tamrik::platform {

namespace {

// The command tail is copied at start-up: DOS also uses that part of the PSP
// as the default transfer area, which some file services overwrite.
char raw_tail[127];
std::uint8_t raw_tail_length = 0;
// The length that DOS gave; at the limit the line may have been longer.
std::uint8_t given_tail_length = 0;

std::uint16_t CodeSegment() {
  std::uint16_t segment;
  asm("mov %%cs, %0" : "=r"(segment));
  return segment;
}

std::uint16_t EnvironmentSegment() {
  return __psp_environment_segment;
}

// The offset of the empty entry that ends the environment block.
std::uint16_t EntriesEnd(std::uint16_t segment) {
  std::uint16_t at = 0;
  while (PeekByte(segment, at) != 0) {
    while (PeekByte(segment, at) != 0) ++at;
    ++at;
  }
  return at;
}

// Reads the zero-terminated text at segment:at, keeping what fits.
Text ReadZeroTerminated(std::uint16_t segment, std::uint16_t at) {
  Text text;
  for (char c; (c = static_cast<char>(PeekByte(segment, at))) != '\0'; ++at) text.Append(c);
  return text;
}

// Writes `value` as four hexadecimal digits ending before `end`.
void PutHex(char* end, std::uint16_t value) {
  for (int i = 0; i < 4; ++i, value >>= 4) {
    const unsigned digit = value & 0xFu;
    *--end = static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10);
  }
}

}  // namespace

namespace dos {

void CopyRawTail() {
  const auto length = static_cast<std::uint8_t>(__psp_command_tail[0]);
  given_tail_length = length;
  raw_tail_length = length < sizeof raw_tail ? length : sizeof raw_tail;
  // The whole field in one block copy; what lies past the length is never read.
  __builtin_memcpy(raw_tail, __psp_command_tail + 1, sizeof raw_tail);
}

}  // namespace dos

TextView RawCommandTail() {
  return TextView(raw_tail, raw_tail_length);
}

Text ProgramPath() {
  // DOS 3.0 and later put the path after the environment's last entry and a
  // word that counts the strings that follow.
  const std::uint16_t version = dos::CallDos(0x3000).ax;
  const std::uint16_t segment = EnvironmentSegment();
  if (LowByte(version) < 3 || segment == 0) return Text();
  const std::uint16_t end = EntriesEnd(segment);
  const auto count_at = static_cast<std::uint16_t>(end + 1);
  if (PeekWord(segment, count_at) == 0) return Text();
  return ReadZeroTerminated(segment, static_cast<std::uint16_t>(count_at + 2));
}

// DOS hands over the command tail in the code page that the program speaks.
Text RefusedCharacter() {
  return Text();
}

// DOS gives the tail as typed, and COMMAND.COM groups nothing by quotes; but
// a shell cuts a longer line to the 126 characters that the PSP holds, so a
// tail of that length (or one that claims the whole field) may have lost
// its end.
TailFault CommandTailFault() {
  return given_tail_length >= kLongestCommandTail ? TailFault::kCut : TailFault::kNone;
}

Text UsableCharacters() {
  return "Only characters of code page 437 can be used";
}

// A DOS program asks for help with /? and nothing else.
bool AnswersLongOptions() {
  return false;
}
// What the code in common/ asks of DOS (common/target.h).
namespace target {

// DOS's SET keeps names in upper case, so the entries are compared byte for
// byte, in their own segment; only the value found is copied.
bool EnvironmentValue(TextView prefix, Text& value) {
  const std::uint16_t segment = EnvironmentSegment();
  if (segment == 0) return false;
  std::uint16_t at = 0;
  while (PeekByte(segment, at) != 0) {
    unsigned matched = 0;
    while (matched < prefix.Length() &&
           PeekByte(segment, static_cast<std::uint16_t>(at + matched)) ==
               static_cast<std::uint8_t>(prefix[matched])) {
      ++matched;
    }
    if (matched == prefix.Length()) {
      value = ReadZeroTerminated(segment, static_cast<std::uint16_t>(at + matched));
      return true;
    }
    while (PeekByte(segment, at) != 0) ++at;
    ++at;
  }
  return false;
}

void CodeAddress(const void* return_address, char* address) {
  PutHex(address + 4, CodeSegment());
  address[4] = ':';
  PutHex(address + 9, dos::Offset(return_address));
}

void Terminate(std::uint8_t exit_code) {
  dos::CallDos(MakeWord(0x4C, exit_code));
  __builtin_unreachable();
}

}  // namespace target

// The parent that CALLs SETVAR.BAT is the shell that started this program:
// its PSP, the environment segment in that PSP, and the memory control block
// in the paragraph before the environment, which gives the block's size and
// its owner. A shell whose block is not its own (or no block at all) is not
// second-guessed.
EnvironmentRoom RoomForVariable(TextView name, TextView value) {
  constexpr std::uint16_t kPspSignature = 0x20CD;  // INT 20h
  constexpr unsigned kLargestBlock = 0x8000;       // DOS's limit for an environment
  const std::uint16_t parent = __psp_parent_segment;
  if (parent == 0 || parent == CodeSegment() || PeekWord(parent, 0) != kPspSignature) return {};
  const std::uint16_t segment = PeekWord(parent, 0x2C);
  if (segment == 0) return {};
  const auto block = static_cast<std::uint16_t>(segment - 1);
  const char type = static_cast<char>(PeekByte(block, 0));
  if ((type != 'M' && type != 'Z') || PeekWord(block, 1) != parent) return {};
  const unsigned size = PeekWord(block, 3) * 16u;
  if (size > kLargestBlock) return {};
  return RoomInShellBlock(segment, size, name, value);
}

}  // namespace tamrik::platform
