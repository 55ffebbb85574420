// Reads tests/data/examples.tsv (CMake passes its path as TAMRIK_EXAMPLES).
#include "support/examples.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tamrik {

namespace {

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', at);
    fields.push_back(line.substr(at, tab - at));
    if (tab == std::string::npos) return fields;
    at = tab + 1;
  }
}

// Where the "=" after the variable's name stands in a SET line.
std::string::size_type EqualsSign(const std::string& set_line) {
  return set_line.find('=', 4);
}

std::string Unescaped(const std::string& text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    plain += text[i];
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') ++i;
  }
  return plain;
}

}  // namespace

std::string Example::Variable() const {
  return Unescaped(set_line.substr(4, EqualsSign(set_line) - 4));
}

std::string Example::Value() const {
  return Unescaped(set_line.substr(EqualsSign(set_line) + 1));
}

std::vector<Example> Examples() {
  std::vector<Example> examples;
  std::ifstream in(TAMRIK_EXAMPLES);
  if (!in) {
    ADD_FAILURE() << "cannot read " << TAMRIK_EXAMPLES;
    return examples;
  }
  std::string line;
  for (unsigned number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = Fields(line);
    const std::string where = std::string(TAMRIK_EXAMPLES) + ":" + std::to_string(number);
    if (fields.size() != 5) {
      ADD_FAILURE() << where << ": " << fields.size() << " fields instead of 5";
      continue;
    }
    Example example;
    example.name = fields[0];
    example.command_tail = fields[1];
    if (fields[2] == "0" && fields[3].starts_with("SET ") &&
        EqualsSign(fields[3]) != std::string::npos && fields[4] == "-") {
      example.set_line = fields[3];
    } else if (fields[2] == "255" && !fields[3].empty()) {
      example.exit_code = 255;
      example.headline = fields[3];
      example.detail = fields[4];
    } else {
      ADD_FAILURE() << where << ": neither \"0, SET line, -\" nor \"255, headline, detail\"";
      continue;
    }
    examples.push_back(example);
  }
  if (examples.empty()) ADD_FAILURE() << TAMRIK_EXAMPLES << " holds no examples";
  return examples;
}

}  // namespace tamrik
