// The documents and the table of their examples stay in step: every line of
// the README, the manual page, docs/ and the package texts that runs the
// program has its row in tests/data/doc_examples.tsv (where the suites run
// it), and every row still stands in a document.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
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

}  // namespace
}  // namespace tamrik::testing
