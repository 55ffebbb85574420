// A helper for the screen tests, run by a batch file right after tamrik.exe
// in the same console: writes every cell of the console's screen buffer and
// where its cursor is into the file named by its one parameter, so that a
// test can read back what the program left on the console.
//
// The file: the buffer's width, its height, the cursor's column and line
// (from 0), each as a 16-bit little-endian number, then each cell, line by
// line, as its UTF-16 character and its attribute, both 16-bit little-endian.
// Exit code 0 when the file was written, 1 when there is no console or no
// file name.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

void PutWord(std::FILE* file, unsigned value) {
  std::fputc(static_cast<int>(value & 0xFF), file);
  std::fputc(static_cast<int>(value >> 8 & 0xFF), file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 1;
  const HANDLE console =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(console, &info)) return 1;
  const SHORT width = info.dwSize.X;
  const SHORT height = info.dwSize.Y;
  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr) return 1;
  PutWord(file, static_cast<unsigned>(width));
  PutWord(file, static_cast<unsigned>(height));
  PutWord(file, static_cast<unsigned>(info.dwCursorPosition.X));
  PutWord(file, static_cast<unsigned>(info.dwCursorPosition.Y));
  // One line at a time: the console reads at most about 64 KiB at once.
  std::vector<CHAR_INFO> line(static_cast<std::size_t>(width));
  for (SHORT y = 0; y < height; ++y) {
    SMALL_RECT area{0, y, static_cast<SHORT>(width - 1), y};
    ReadConsoleOutputW(console, line.data(), COORD{width, 1}, COORD{0, 0}, &area);
    for (const CHAR_INFO& cell : line) {
      PutWord(file, cell.Char.UnicodeChar);
      PutWord(file, cell.Attributes);
    }
  }
  return std::fclose(file) == 0 ? 0 : 1;
}
