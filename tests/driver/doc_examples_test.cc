// The documents and the table of their examples stay in step: every line of
// the README, the manual page, docs/ and the package texts that runs the
// program has its row in tests/data/doc_examples.tsv (where the suites run
// it), and every row still stands in a document. The documents type no
// version and no measured figure, and the package texts fit a DOS screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/examples.h"

namespace tamrik::testing {
namespace {

namespace fs = std::filesystem;

// The texts that a reader meets: the README and its neighbours, docs/ and
// what the packages carry.
std::vector<fs::path> Documents() {
  const fs::path top = TAMRIK_SOURCE_DIR;
  std::vector<fs::path> documents = {top / "README.md",
                                     top / "CONTRIBUTING.md",
                                     top / "CHANGELOG.md",
                                     top / "docs/tamrik.1.in",
                                     top / "packaging/freedos/README.TXT",
                                     top / "packaging/windows/README.txt"};
  for (const fs::directory_entry& entry : fs::directory_iterator(top / "docs")) {
    if (entry.path().extension() == ".md") documents.push_back(entry.path());
  }
  return documents;
}

// Each line that starts, after its indent, with the program's name and a
// switch, and where it stands.
std::map<std::string, std::string> ProgramLines() {
  std::map<std::string, std::string> lines;
  for (const fs::path& document : Documents()) {
    std::ifstream in(document);
    EXPECT_TRUE(in) << "cannot read " << document;
    std::string line;
    for (unsigned number = 1; std::getline(in, line); ++number) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::size_t start = line.find_first_not_of(" \t");
      if (start == std::string::npos) continue;
      line.erase(0, start);
      // The manual page writes a minus as roff does; the reader sees "-".
      if (document.extension() == ".in") {
        for (std::size_t at = line.find("\\-"); at != std::string::npos; at = line.find("\\-", at))
          line.erase(at, 1);
      }
      if (line.starts_with("TAMRIK /") || line.starts_with("tamrik /")) {
        lines.emplace(line, document.filename().string() + ":" + std::to_string(number));
      }
    }
  }
  return lines;
}

TEST(DocumentExamples, EveryProgramLineOfTheDocumentsIsInTheTable) {
  std::set<std::string> table;
  for (const DocumentExample& row : DocumentExamples()) table.insert(row.line);
  const std::map<std::string, std::string> lines = ProgramLines();
  ASSERT_FALSE(lines.empty()) << "the documents show no command line at all";
  for (const auto& [line, where] : lines) {
    EXPECT_TRUE(table.contains(line))
        << where << ": \"" << line << "\" has no row in tests/data/doc_examples.tsv";
  }
  for (const std::string& line : table) {
    EXPECT_TRUE(lines.contains(line)) << "\"" << line << "\" stands in no document any more";
  }
}

// A version such as 2.00A, and a size or a time: what moves with every
// release or build. The version comes from the build and the figures from
// the scripts that measure them, which write between "<!-- ... begin -->"
// and "<!-- ... end -->"; CHANGELOG's headings name the releases.
TEST(DocumentFigures, NoVersionOrMeasuredFigureIsTypedByHand) {
  const std::regex version("(^|[^0-9.])[0-9]+\\.[0-9]{2}[A-Z]($|[^A-Za-z0-9])");
  const std::regex figure("[0-9][0-9,.]* ?(bytes?|[KM]i?B|kB|ms|us|\xC2\xB5s)($|[^A-Za-z])");
  const std::regex generated_begin("<!-- \\S+ begin -->");
  const std::regex generated_end("<!-- \\S+ end -->");
  ASSERT_TRUE(std::regex_search("tamrik " TAMRIK_VERSION_TEXT, version)) << TAMRIK_VERSION_TEXT;
  for (const fs::path& document : Documents()) {
    const bool changelog = document.filename() == "CHANGELOG.md";
    std::ifstream in(document);
    std::string line;
    bool generated = false;
    for (unsigned number = 1; std::getline(in, line); ++number) {
      if (std::regex_search(line, generated_begin)) generated = true;
      if (std::regex_search(line, generated_end)) generated = false;
      if (generated) continue;
      const std::string where = document.filename().string() + ":" + std::to_string(number);
      if (!(changelog && line.starts_with("## "))) {
        EXPECT_FALSE(std::regex_search(line, version)) << where << " types a version: " << line;
      }
      EXPECT_FALSE(std::regex_search(line, figure)) << where << " types a figure: " << line;
    }
  }
}

// An 80-character line on an 80-column screen moves the cursor to the next
// row, and its line end leaves an empty one: the package texts stay at 79.
TEST(DocumentFigures, PackageTextsFitAnEightyColumnScreen) {
  const fs::path top = TAMRIK_SOURCE_DIR;
  for (const fs::path& text : {top / "packaging/freedos/README.TXT",
                               top / "packaging/windows/README.txt", top / "LICENSE"}) {
    std::ifstream in(text);
    ASSERT_TRUE(in) << text;
    std::string line;
    for (unsigned number = 1; std::getline(in, line); ++number) {
      // Characters, not bytes: the texts are kept in UTF-8 and shipped in a
      // code page of one byte a character.
      std::size_t characters = 0;
      for (const char c : line) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      EXPECT_LE(characters, 79u) << text.filename() << ":" << number << ": " << line;
    }
  }
}

}  // namespace
}  // namespace tamrik::testing
