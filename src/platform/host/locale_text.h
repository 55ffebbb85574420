// Text crossing between the host and the program: the host speaks the
// encoding of the process's locale (UTF-8 in a UTF-8 locale), the program
// speaks code page 437. Parameters and the program's path come in through
// ToCodePage437; file names go out through FromCodePage437. In the C or POSIX
// locale the host's bytes mean nothing in particular, so they pass both ways
// unchanged.
#pragma once

#include <string>
#include <string_view>

namespace tamrik::host {

// Takes the character encoding from the environment (LC_ALL, LC_CTYPE,
// LANG) for the conversions from now on; the locale is loaded the first time
// a text beyond ASCII needs it. Nothing else of the locale changes.
void UseEnvironmentEncoding();

// Converts `text` into code page 437. On the first character that code page
// 437 lacks, or bytes that are no character of the locale's encoding, stops
// and names it in `refused` ("U+20AC", "byte C3h"); `dos` then holds what
// was converted before it.
bool ToCodePage437(std::string_view text, std::string& dos, std::string& refused);

// The host form of code page 437 text; a character that the locale's
// encoding cannot hold keeps its byte.
std::string FromCodePage437(std::string_view dos);

}  // namespace tamrik::host
