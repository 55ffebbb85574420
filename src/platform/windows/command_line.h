// What a Windows process is started with, in the form a DOS program gets it.
// Windows hands over UTF-16; the program works in the console's OEM code
// page, in which cmd.exe also reads the batch files that SETVAR.BAT is CALLed
// from (code page 437 in the usual setting, the PC's own character set).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tamrik::windows {

// What follows the program's own name in a command line, as DOS keeps its
// command tail: the blank after the name included. The name ends where
// cmd.exe and DOS end it, at the first blank, tab or "/" outside quotes, so
// that "tamrik/vX" hands "/vX" to the program.
std::wstring_view TailAfterProgramName(std::wstring_view command_line);

// Converts `text` into code page `code_page` without best-fit guesses (no
// "e" for an "é" that the code page lacks); a code page of several bytes a
// character takes only ASCII. On the first character that cannot be taken,
// stops and names it in `refused` ("U+20AC"); `text` then holds what was
// converted before it.
bool ToCodePage(std::wstring_view wide, unsigned code_page, std::string& text,
                std::string& refused);

// The code page that cmd.exe reads and writes on this console: the console's
// output code page, else its input code page, else the system's OEM code
// page when the process has no console.
unsigned ConsoleCodePage();

// Whether each character of `code_page` is one byte. The program counts and
// cuts its text by bytes, so with a code page of several bytes a character
// it works with only ASCII.
bool SingleByte(unsigned code_page);

// The detail of the message that refuses a character of the parameters,
// naming the code page: "Only characters of code page 850 can be used".
std::string UsableCharacters(unsigned code_page);

// The UTF-16 form of code page text, for the names handed to Windows.
std::wstring FromCodePage(std::string_view text, unsigned code_page);

// The environment block (NAME=value entries, each ended by a zero, the last
// by two) as DOS keeps it: in the code page (a character it lacks becomes
// "?"), each name upper-cased (a to z only) as DOS's SET stores it.
std::vector<std::string> DosEnvironment(const wchar_t* block, unsigned code_page);

}  // namespace tamrik::windows
