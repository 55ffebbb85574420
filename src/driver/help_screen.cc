#include "driver/help_screen.h"

#include "console/console_output.h"
#include "driver/version.h"
#include "platform/console.h"
#include "platform/program_end.h"
#include "platform/text_attribute.h"
#include "text/text_utilities.h"

namespace tamrik {

namespace {

constexpr TextView kMakersNotice = "  (c) 2026 the TAMRIK contributors - free software";
constexpr TextView kContactLine = "Report problems to the TAMRIK project's issue tracker";

// The switch forms are filled to 12 characters and the remarks start at the
// 47th, so that the columns line up.
constexpr HelpEntry kHelpLines[] = {
    {"Purpose", "Writes a batch file to alter a DOS variable.  Tamrik creates a batch"},
    {"", "file named SETVAR.BAT, which you can CALL from another batch file"},
    {"", "to alter the required variable.  Unless changed by the /B parameter,"},
    {"", "SETVAR.BAT is placed in the same directory as TAMRIK.EXE.  You can,"},
    {"", "however, specify the parameter /B@ for \"current logged directory\"."},
    {"Format", "TAMRIK specs"},
    {"Example", "TAMRIK /v000345 /nMYVAR /c$ /sL /i5"},
    {"Specs", "/v<data>    Data to be manipulated            (no spaces)"},
    {"", "/n<var>     Name of variable to be SET        (default X)"},
    {"", "/z<Y or N>  Pre-strip lead 0's from input     (default No)"},
    {"", "/s<action>  Substring [N]one/[L]eft/[R]ight   (default None)"},
    {"", "/i<length>  Substring length (/sL or /sR)     (default 8)"},
    {"", "/o<length>  Justify length for output         (default 8)"},
    {"", "/j<action>  Justify [N]one/[L]eft/[R]ight     (default None)"},
    {"", "/c<char>    Justify with character            (default = space)"},
    {"", "/b<path>    Alternative path for SETVAR.BAT"},
    {"Returns", "000 = okay; 255 = error"},
};

}  // namespace

HelpText HelpLines() {
  return {kHelpLines, sizeof kHelpLines / sizeof kHelpLines[0]};
}

void HelpLine(TextView label, TextView text) {
  label = label.First(40);
  const ShortText<40> column = label.Empty() ? Text() : label + ":";
  WriteText(ColourTable[kYellow], PadRight(column, 10, ' '));
  WriteLine(ColourTable[kLightCyan], text);
}

void HelpScreen(std::uint8_t exit_code) {
  platform::AnswerOnStandardOutput();
  ClearScreen();
  SetCentreMode(true);
  WriteBarLine(ColourTable[kWhite], ColourTable[kBlue], "Tamrik v" + VersionText + kMakersNotice);
  WriteBarLine(ColourTable[kYellow], ColourTable[kBlue], kContactLine);
  BlankLine();
  SetCentreMode(false);
  for (const HelpEntry& entry : kHelpLines) HelpLine(entry.label, entry.text);
  platform::Halt(exit_code);
}

void VersionLine() {
  platform::AnswerOnStandardOutput();
  WriteLine(static_cast<std::int16_t>(StartAttr & 0x0F), "tamrik " + VersionText);
  platform::Halt(platform::kExitSuccess);
}

}  // namespace tamrik
