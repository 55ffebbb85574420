#include "console/console_output.h"

#include "platform/console.h"
#include "platform/machine.h"
#include "platform/text_attribute.h"

namespace tamrik {

bool ColourMode = false;
std::uint8_t ColourTable[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
bool CentreMode = false;
std::int16_t StartAttr = MakeAttr(kLightGrey, kBlack);

namespace {

void WritePositioned(TextView text) {
  text = text.First(platform::kScreenColumns);
  if (platform::CursorColumn() == 1 && CentreMode) {
    const auto column =
        static_cast<std::uint8_t>((platform::kScreenColumns - text.Length()) / 2 + 1);
    platform::MoveCursor(column, platform::CursorRow());
  }
  platform::WriteConsole(text);
}

}  // namespace

void UseMonoColours() {
  ColourMode = false;
  for (unsigned i = 0; i < 16; ++i) ColourTable[i] = kLightGrey;
  ColourTable[kBlack] = kBlack;
  ColourTable[kYellow] = kWhite;
  ColourTable[kWhite] = kWhite;
}

void SetColour(std::int16_t colour) {
  std::uint8_t foreground = static_cast<std::uint8_t>(colour);
  if (!ColourMode) {
    foreground = (colour < 0 || colour > kWhite) ? std::uint8_t{kLightGrey} : ColourTable[colour];
  }
  platform::SetForeground(foreground);
}

void SetColours(std::int16_t foreground, std::int16_t background) {
  if (ColourMode) {
    platform::SetForeground(static_cast<std::uint8_t>(foreground));
    platform::SetBackground(static_cast<std::uint8_t>(background));
    return;
  }
  // Without colour only four attributes stay readable: grey or white on
  // black, and black or white on grey for the coloured backgrounds.
  const bool inverse = background >= kGreen && background <= kLightGrey;
  std::uint8_t fore = inverse ? kBlack : kLightGrey;
  if (foreground == kYellow || foreground == kWhite) fore = kWhite;
  platform::SetForeground(fore);
  platform::SetBackground(inverse ? kLightGrey : kBlack);
}

void SetCentreMode(bool on) {
  CentreMode = on;
}

void ClearScreen() {
  platform::SetTextAttr(static_cast<std::uint8_t>(StartAttr));
  platform::ClearScreen();
}

void WriteText(std::int16_t colour, TextView text) {
  SetColour(colour);
  WritePositioned(text);
}

void WriteLine(std::int16_t colour, TextView text) {
  WriteText(colour, text);
  EndLine();
}

void WriteTextOn(std::int16_t foreground, std::int16_t background, TextView text) {
  SetColours(foreground, background);
  WritePositioned(text);
  SetColours(foreground, 0);
}

void WriteLineOn(std::int16_t foreground, std::int16_t background, TextView text) {
  WriteTextOn(foreground, background, text);
  EndLine();
}

void WriteBarText(std::int16_t foreground, std::int16_t background, TextView text) {
  SetColours(foreground, background);
  platform::ClearToEndOfLine();
  WritePositioned(text);
  SetColours(foreground, 0);
}

void WriteBarLine(std::int16_t foreground, std::int16_t background, TextView text) {
  WriteBarText(foreground, background, text);
  EndLine();
}

void EndLine() {
  if (platform::CursorColumn() > 1) platform::WriteConsoleLineEnd();
}

void BlankLine() {
  EndLine();
  platform::WriteConsoleLineEnd();
}

}  // namespace tamrik
