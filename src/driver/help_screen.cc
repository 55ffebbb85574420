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
constexpr char kHelpText[] =
    "Purpose\tWrites a batch file to alter a DOS variable.  Tamrik creates a batch\n"
    "\tfile named SETVAR.BAT, which you can CALL from another batch file\n"
    "\tto alter the required variable.  Unless changed by the /B parameter,\n"
    "\tSETVAR.BAT is placed in the same directory as TAMRIK.EXE.  You can,\n"
    "\thowever, specify the parameter /B@ for \"current logged directory\".\n"
    "Format\tTAMRIK specs\n"
    "Example\tTAMRIK /v000345 /nMYVAR /c$ /sL /i5\n"
    "Specs\t/v<data>    Data to be manipulated            (no spaces)\n"
    "\t/n<var>     Name of variable to be SET        (default X)\n"
    "\t/z<Y or N>  Pre-strip lead 0's from input     (default No)\n"
    "\t/s<action>  Substring [N]one/[L]eft/[R]ight   (default None)\n"
    "\t/i<length>  Substring length (/sL or /sR)     (default 8)\n"
    "\t/o<length>  Justify length for output         (default 8)\n"
    "\t/j<action>  Justify [N]one/[L]eft/[R]ight     (default None)\n"
    "\t/c<char>    Justify with character            (default = space)\n"
    "\t/b<path>    Alternative path for SETVAR.BAT\n"
    "Returns\t000 = okay; 255 = error\n";

}  // namespace

const char* HelpLines() {
  return kHelpText;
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
  // Split while shown: two views a line would take more room than the text.
  for (const char* at = kHelpText; *at != 0; ++at) {
    const char* const label = at;
    while (*at != '\t') ++at;
    const char* const text = ++at;
    while (*at != '\n') ++at;
    HelpLine(TextView(label, static_cast<unsigned>(text - 1 - label)),
             TextView(text, static_cast<unsigned>(at - text)));
  }
  platform::Halt(exit_code);
}

void VersionLine() {
  platform::AnswerOnStandardOutput();
  WriteLine(static_cast<std::int16_t>(StartAttr & 0x0F), "tamrik " + VersionText);
  platform::Halt(platform::kExitSuccess);
}

}  // namespace tamrik
