// Reads tests/data/examples.tsv and tests/data/doc_examples.tsv (CMake passes
// their paths as TAMRIK_EXAMPLES and TAMRIK_DOC_EXAMPLES).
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

bool Example::NamesAPlace() const {
  const std::string words = " " + command_tail + " ";
  for (std::size_t at = words.find("/b"); at != std::string::npos; at = words.find("/b", at + 1)) {
    if (words.compare(at - 1, 5, " /b@ ") != 0) return true;
  }
  return words.find("/B") != std::string::npos;
}

std::string Example::Value() const {
  return Unescaped(set_line.substr(EqualsSign(set_line) + 1));
}

namespace {

// The result columns that both tables share: exit code, then the SET line and
// "-", or the headline and the detail. False when they fit neither form.
bool ReadOutcome(const std::vector<std::string>& fields, std::size_t first, Example& example) {
  const std::string& code = fields[first];
  const std::string& text = fields[first + 1];
  const std::string& detail = fields[first + 2];
  if (code == "0" && text.starts_with("SET ") && EqualsSign(text) != std::string::npos &&
      detail == "-") {
    example.set_line = text;
    return true;
  }
  if (code == "255" && !text.empty()) {
    example.exit_code = 255;
    example.headline = text;
    example.detail = detail;
    return true;
  }
  return false;
}

// The command tail of a document's line: the words after the program's
// name, with the batch parameter in place of %1.
std::string TailOf(const std::string& line, const std::string& parameter) {
  std::string tail = line.substr(line.find(' ') + 1);
  for (std::size_t at = tail.find("%1"); at != std::string::npos; at = tail.find("%1", at)) {
    tail.replace(at, 2, parameter);
    at += parameter.size();
  }
  return tail;
}

// Calls `row` with the fields and the place of every row of `path`.
template <typename Row>
bool ReadTable(const char* path, Row row) {
  std::ifstream in(path);
  if (!in) {
    ADD_FAILURE() << "cannot read " << path;
    return false;
  }
  std::string line;
  for (unsigned number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    row(Fields(line), std::string(path) + ":" + std::to_string(number));
  }
  return true;
}

}  // namespace

std::vector<Example> Examples() {
  std::vector<Example> examples;
  ReadTable(TAMRIK_EXAMPLES, [&](const std::vector<std::string>& fields, const std::string& where) {
    Example example;
    if (fields.size() != 5) {
      ADD_FAILURE() << where << ": " << fields.size() << " fields instead of 5";
      return;
    }
    example.name = fields[0];
    example.command_tail = fields[1];
    if (!ReadOutcome(fields, 2, example)) {
      ADD_FAILURE() << where << ": neither \"0, SET line, -\" nor \"255, headline, detail\"";
      return;
    }
    examples.push_back(example);
  });
  for (const DocumentExample& document : DocumentExamples()) examples.push_back(document.example);
  if (examples.empty()) ADD_FAILURE() << TAMRIK_EXAMPLES << " holds no examples";
  return examples;
}

std::vector<DocumentExample> DocumentExamples() {
  std::vector<DocumentExample> rows;
  ReadTable(
      TAMRIK_DOC_EXAMPLES, [&](const std::vector<std::string>& fields, const std::string& where) {
        if (fields.size() != 5 || fields[0].find(' ') == std::string::npos) {
          ADD_FAILURE() << where << ": not a document line, a parameter and three result fields";
          return;
        }
        DocumentExample row;
        row.line = fields[0];
        const std::string parameter = fields[1] == "-" ? "" : fields[1];
        row.example.name = "document line \"" + row.line + "\"" +
                           (fields[1] == "-" ? "" : " with %1 = \"" + parameter + "\"");
        row.example.command_tail = TailOf(row.line, parameter);
        if (!ReadOutcome(fields, 2, row.example)) {
          ADD_FAILURE() << where << ": neither \"0, SET line, -\" nor \"255, headline, detail\"";
          return;
        }
        rows.push_back(row);
      });
  return rows;
}

}  // namespace tamrik
