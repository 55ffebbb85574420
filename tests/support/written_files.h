// The two files a run leaves, byte for byte, for tests to compare with:
// SETVAR.BAT after a good run and DEBUG.TXT after a fatal error. Every suite
// (unit, host program, DOSBox) builds its expectations here, so that a change
// to either format is made once.
#pragma once

#include <string>

namespace tamrik {

// Character 176, the light shade that frames the fields of a debug record.
inline constexpr char kShadeChar = '\xB0';

// SETVAR.BAT for this SET line: "@ECHO OFF" first, both lines ended by CR LF.
inline std::string BatchFile(const std::string& set_line) {
  return "@ECHO OFF\r\n" + set_line + "\r\n";
}

// One line of DEBUG.TXT: the label cut or filled with shades to 8
// characters, a shade, the text and a closing shade, the whole cut after
// 255 characters, then CR LF.
inline std::string DebugRecord(const std::string& label, const std::string& text) {
  std::string line = label.substr(0, 8);
  line.resize(8, kShadeChar);
  line += kShadeChar + text + kShadeChar;
  return line.substr(0, 255) + "\r\n";
}

// DEBUG.TXT after a fatal error: its one CRASH record, which holds the exit
// code, the headline and the detail of the message, separated by "/".
inline std::string CrashRecord(const std::string& headline, const std::string& detail,
                               int exit_code = 255) {
  return DebugRecord("CRASH", std::to_string(exit_code) + "/" + headline + "/" + detail);
}

}  // namespace tamrik
