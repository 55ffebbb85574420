// Pieces of the batch files that the DOSBox and cmd.exe suites write. How the
// exit code is saved stays with each shell (dos/dosbox.h, windows/
// batch_runner.h): DOS has no %ERRORLEVEL% to echo, and under wine a SET
// resets it, so the two cannot share one line.
#pragma once

#include <cctype>
#include <cstddef>
#include <optional>
#include <string>

namespace tamrik {

// The name of the n-th file of a series: Numbered("C:\\OUT\\", "E", 3) is
// "C:\\OUT\\E3.TXT".
inline std::string Numbered(const std::string& folder, const char* stem, std::size_t n) {
  return folder + stem + std::to_string(n) + ".TXT";
}

// Text for a batch line that reaches the program as `text`: "%" doubled, and
// each character of `caret_escaped` (those the shell would act on) preceded
// by "^".
inline std::string BatchText(const std::string& text, const std::string& caret_escaped = "") {
  std::string escaped;
  for (const char c : text) {
    if (c == '%') {
      escaped += "%%";
      continue;
    }
    if (caret_escaped.find(c) != std::string::npos) escaped += '^';
    escaped += c;
  }
  return escaped;
}

// The exit code that a batch line saved as a decimal number at the start of
// the file's text; -1 when the file is missing or holds no number.
inline int SavedErrorLevel(const std::optional<std::string>& text) {
  if (!text || text->empty() || !std::isdigit(static_cast<unsigned char>(text->front()))) {
    return -1;
  }
  return std::stoi(*text);
}

}  // namespace tamrik
