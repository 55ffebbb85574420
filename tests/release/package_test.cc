// The packages that tools/release.sh wrote into the build's dist folder (the
// test release_packages runs it first): the FreeDOS package's layout, names,
// LSM record and DOS texts, the source archives against the commit, and the
// checksums.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "driver/version.h"
#include "release/shell.h"
#include "support/temp_folder.h"
#include "support/text_helpers.h"

namespace tamrik::release_test {
namespace {

namespace fs = std::filesystem;

const fs::path kDist = RELEASE_DIST_DIR;

std::string Version() {
  return Str(VersionText);
}

std::string FreeDosZip() {
  return (kDist / "TAMRIK.ZIP").string();
}

std::string WindowsZip() {
  return (kDist / ("tamrik-" + Version() + "-windows-x86_64.zip")).string();
}

std::string SourceArchive() {
  return (kDist / ("tamrik-" + Version() + ".tar.gz")).string();
}

// One file of the FreeDOS package, byte for byte.
std::string PackageFile(const std::string& name) {
  const ShellResult unzip = Shell("unzip -p " + Quoted(FreeDosZip()) + " " + Quoted(name));
  EXPECT_EQ(unzip.status, 0) << name;
  return unzip.output;
}

// The names an archive lists, folders (ending in "/") left out.
std::set<std::string> ArchiveFiles(const std::string& list_command) {
  const ShellResult list = Shell(list_command);
  EXPECT_EQ(list.status, 0) << list_command << "\n" << list.output;
  std::set<std::string> files;
  for (const std::string& name : Lines(list.output)) {
    if (!name.empty() && name.back() != '/') files.insert(name);
  }
  return files;
}

TEST(FreeDosPackage, HoldsTheLayoutInUpperCaseDosNames) {
  const std::set<std::string> expected = {
      "APPINFO/TAMRIK.LSM",     "BIN/TAMRIK.EXE",        "DOC/TAMRIK/README.TXT",
      "DOC/TAMRIK/LICENSE.TXT", "DOC/TAMRIK/TAMRIK.TXT", "SOURCE/TAMRIK/SOURCES.ZIP",
  };
  EXPECT_EQ(ArchiveFiles("unzip -Z1 " + Quoted(FreeDosZip())), expected);

  // Every part of every name, folders included: 1 to 8 characters, then
  // optionally a dot and 1 to 3, in upper case.
  const std::regex dos_name("[A-Z0-9_-]{1,8}(\\.[A-Z0-9_-]{1,3})?");
  const ShellResult list = Shell("unzip -Z1 " + Quoted(FreeDosZip()));
  for (const std::string& name : Lines(list.output)) {
    std::string rest = name;
    while (!rest.empty()) {
      const std::size_t slash = rest.find('/');
      const std::string part = rest.substr(0, slash);
      EXPECT_TRUE(std::regex_match(part, dos_name)) << part << " in " << name;
      rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
    }
  }

  // zip -k marks each entry as made on DOS ("fat" in zipinfo's third column).
  const ShellResult info = Shell("zipinfo " + Quoted(FreeDosZip()));
  ASSERT_EQ(info.status, 0) << info.output;
  int entries = 0;
  for (const std::string& line : Lines(info.output)) {
    const std::regex entry("^[-d][-rwx]{6,9} +[0-9.]+ +([a-z]+) .*");
    std::smatch match;
    if (!std::regex_match(line, match, entry)) continue;
    ++entries;
    EXPECT_EQ(match[1], "fat") << line;
  }
  EXPECT_GE(entries, 5) << info.output;
}

TEST(FreeDosPackage, LsmRecordDescribesTheRelease) {
  const std::vector<std::string> lines = Lines(PackageFile("APPINFO/TAMRIK.LSM"));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.front(), "Begin3");
  EXPECT_EQ(lines.back(), "End");
  std::map<std::string, std::string> fields;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::size_t colon = lines[i].find(':');
    ASSERT_NE(colon, std::string::npos) << lines[i];
    const std::size_t value = lines[i].find_first_not_of(' ', colon + 1);
    fields[lines[i].substr(0, colon)] = value == std::string::npos ? "" : lines[i].substr(value);
  }
  for (const char* field :
       {"Title", "Version", "Entered-date", "Summary", "Description", "Keywords", "Author",
        "Maintained-by", "Primary-site", "Platforms", "Copying-policy"}) {
    EXPECT_FALSE(fields[field].empty()) << field << " is missing or empty";
  }
  EXPECT_EQ(fields["Title"], "TAMRIK");
  EXPECT_EQ(fields["Version"], Version());
  EXPECT_TRUE(
      std::regex_match(fields["Entered-date"], std::regex("20[0-9]{2}-[01][0-9]-[0-3][0-9]")))
      << fields["Entered-date"];
  // What the program needs, for a user who reads the record before unzipping.
  EXPECT_NE(fields["Platforms"].find("DOS 3.0"), std::string::npos) << fields["Platforms"];
  EXPECT_NE(fields["Platforms"].find("386"), std::string::npos) << fields["Platforms"];
  EXPECT_EQ(fields["Copying-policy"], "MIT");
}

// A DOS text ends every line with CR LF and holds no CR or LF otherwise.
void ExpectDosLineEnds(const std::string& name, const std::string& text) {
  ASSERT_GE(text.size(), 2u) << name;
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << name << " ends without CR LF";
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\n') {
      EXPECT_TRUE(at > 0 && text[at - 1] == '\r') << name << ": LF alone at " << at;
    }
    if (text[at] == '\r') {
      EXPECT_TRUE(at + 1 < text.size() && text[at + 1] == '\n') << name << ": CR alone at " << at;
    }
  }
}

TEST(FreeDosPackage, DosTextsAreCodePage437WithCrLf) {
  const std::string lsm = PackageFile("APPINFO/TAMRIK.LSM");
  const std::string readme = PackageFile("DOC/TAMRIK/README.TXT");
  const std::string license = PackageFile("DOC/TAMRIK/LICENSE.TXT");
  const std::string manual = PackageFile("DOC/TAMRIK/TAMRIK.TXT");
  ExpectDosLineEnds("TAMRIK.LSM", lsm);
  ExpectDosLineEnds("README.TXT", readme);
  ExpectDosLineEnds("LICENSE.TXT", license);
  ExpectDosLineEnds("TAMRIK.TXT", manual);

  EXPECT_EQ(readme.rfind("TAMRIK " + Version() + " ", 0), 0u)
      << "the README's title names the version";
  // DEBUG.TXT's frame character is character 176 of code page 437, one byte;
  // in UTF-8 it would be three (E2 96 91).
  EXPECT_NE(readme.find('\xB0'), std::string::npos);
  EXPECT_EQ(readme.find("\xE2\x96\x91"), std::string::npos);
  // The manual is the manual page in full, plain text without groff's
  // overstrikes (a backspace would fail the control character check).
  for (const std::string heading : {"SYNOPSIS", "OPTIONS", "EXIT STATUS", "FILES", "EXAMPLES"}) {
    EXPECT_NE(manual.find("\r\n" + heading + "\r\n"), std::string::npos) << heading;
  }
  EXPECT_NE(manual.find("CRASH\xB0\xB0\xB0\xB0"
                        "255/"),
            std::string::npos)
      << "the CRASH record's example in code page 437";
  EXPECT_NE(manual.find(Version()), std::string::npos) << "the manual names the version";
  // SEE ALSO names where this package puts the README, not a POSIX folder.
  EXPECT_NE(manual.find("README.TXT, in %DOSDIR%\\DOC\\TAMRIK"), std::string::npos);
  EXPECT_EQ(manual.find("share/doc"), std::string::npos);
  // A DOS screen has 80 columns; an 80th character would leave an empty row.
  for (const auto& [name, text] :
       {std::pair{"README.TXT", readme}, std::pair{"TAMRIK.TXT", manual}}) {
    for (const std::string& line : Lines(text)) EXPECT_LE(line.size(), 79u) << name << ": " << line;
  }
  for (const char c : readme + license + manual) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(byte >= 0x20 || c == '\r' || c == '\n') << "control character " << int{byte};
  }

  std::string license_crlf;
  for (const char c : ReadFile(SOURCE_DIR "/LICENSE").value_or("")) {
    if (c == '\n') license_crlf += '\r';
    license_crlf += c;
  }
  EXPECT_EQ(license, license_crlf);
}

// Run without a parameter, a batch file that passes %1 on would give the
// program "/v /nACCOUNT", and /v would take "/nACCOUNT" as its value. Every
// example that we ship guards against that: IF "%1"=="" GOTO a label that
// comes after the program's line.
TEST(ShippedTexts, EveryBatchExampleGuardsAnEmptyParameter) {
  const struct {
    std::string name;
    std::string text;
  } texts[] = {
      {"DOC/TAMRIK/README.TXT", PackageFile("DOC/TAMRIK/README.TXT")},
      {"the Windows README.txt", Shell("unzip -p " + Quoted(WindowsZip()) + " README.txt").output},
      {"the manual page", ReadFile(SOURCE_DIR "/docs/tamrik.1.in").value_or("")},
  };
  const std::regex guard(" *IF \"%1\"==\"\" GOTO ([A-Z]+) *", std::regex::icase);
  for (const auto& shipped : texts) {
    const std::vector<std::string> lines = Lines(shipped.text);
    int examples = 0;
    std::string label;  // the guard's, since the example's @ECHO OFF
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::string line = lines[i];
      for (char& c : line) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      std::smatch match;
      if (line.find("@ECHO OFF") != std::string::npos) label.clear();
      if (std::regex_match(line, match, guard)) label = match[1];
      if (line.find("TAMRIK /V%1") == std::string::npos) continue;
      ++examples;
      EXPECT_FALSE(label.empty()) << shipped.name << ", line " << i + 1 << ": no guard before it";
      bool label_after = false;
      for (std::size_t j = i + 1; j < lines.size(); ++j) {
        if (lines[j].find(":" + label) != std::string::npos) label_after = true;
      }
      EXPECT_TRUE(label_after) << shipped.name << ": no :" << label << " after line " << i + 1;
    }
    EXPECT_GE(examples, 1) << shipped.name << " has no example that passes %1";
  }
}

// Both source archives, the tarball and SOURCES.ZIP inside the FreeDOS
// package, hold exactly the files of the commit under tamrik-VERSION/.
TEST(SourceArchives, HoldEveryFileOfTheCommit) {
  std::set<std::string> committed;
  const ShellResult tree = Shell("git -C " + Quoted(SOURCE_DIR) + " ls-tree -r --name-only HEAD");
  ASSERT_EQ(tree.status, 0) << tree.output;
  for (const std::string& name : Lines(tree.output))
    committed.insert("tamrik-" + Version() + "/" + name);
  ASSERT_TRUE(committed.count("tamrik-" + Version() + "/src/driver/help_screen.cc"));

  EXPECT_EQ(ArchiveFiles("tar -tzf " + Quoted(SourceArchive())), committed)
      << "tamrik-VERSION.tar.gz";

  const TempFolder scratch;
  const std::string inner = (scratch / "SOURCES.ZIP").string();
  ASSERT_EQ(
      Shell("unzip -p " + Quoted(FreeDosZip()) + " SOURCE/TAMRIK/SOURCES.ZIP >" + Quoted(inner))
          .status,
      0);
  EXPECT_EQ(ArchiveFiles("unzip -Z1 " + Quoted(inner)), committed) << "SOURCES.ZIP";
}

TEST(ReleaseFolder, ChecksumsCoverEveryArtefact) {
  std::set<std::string> artefacts;
  for (const auto& entry : fs::directory_iterator(kDist)) {
    if (entry.path().filename() != "SHA256SUMS") artefacts.insert(entry.path().filename().string());
  }
  // The FreeDOS package, the Windows zip and the source archive; every name
  // but the FreeDOS one carries the version.
  EXPECT_TRUE(artefacts.count("TAMRIK.ZIP"));
  EXPECT_TRUE(artefacts.count("tamrik-" + Version() + "-windows-x86_64.zip"));
  EXPECT_TRUE(artefacts.count("tamrik-" + Version() + ".tar.gz"));
  for (const std::string& name : artefacts) {
    EXPECT_TRUE(name == "TAMRIK.ZIP" || name == "tamrik-" + Version() + ".tar.gz" ||
                name == "tamrik-" + Version() + "-windows-x86_64.zip")
        << "unexpected file " << name;
  }

  std::set<std::string> summed;
  for (const std::string& line : Lines(ReadFile(kDist / "SHA256SUMS").value_or(""))) {
    ASSERT_TRUE(std::regex_match(line, std::regex("[0-9a-f]{64}  [^ ].*"))) << line;
    summed.insert(line.substr(66));
  }
  EXPECT_EQ(summed, artefacts);
  const ShellResult check =
      Shell("cd " + Quoted(kDist.string()) + " && sha256sum --check --strict SHA256SUMS 2>&1");
  EXPECT_EQ(check.status, 0) << check.output;
}

// The same commit gives the same bytes under another time zone and umask:
// a second release into a folder of its own, checked against the first.
TEST(ReleaseFolder, SameChecksumsUnderAnotherTimeZoneAndUmask) {
  const TempFolder again;
  const ShellResult run = Shell("cd " + Quoted(SOURCE_DIR) +
                                " && umask 077 && TZ=Asia/Tokyo bash tools/release.sh --out " +
                                Quoted(again.Path().string()) + " 2>&1");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::optional<std::string> first = ReadFile(kDist / "SHA256SUMS");
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(ReadFile(again / "SHA256SUMS"), first);
}

// A clone of this commit, a change to a tracked file, and release.sh stops
// before it builds anything: the binaries would hold the change, the source
// archives not.
TEST(ReleaseScript, RefusesUncommittedChanges) {
  const TempFolder folder;
  const std::string clone = (folder / "tamrik").string();
  const ShellResult cloned =
      Shell("git clone -q --shared --no-checkout " + Quoted(SOURCE_DIR) + " " + Quoted(clone) +
            " 2>&1 && cd " + Quoted(clone) + " && git checkout -q \"$(git -C " +
            Quoted(SOURCE_DIR) + " rev-parse HEAD)\" 2>&1 && echo changed >>README.md");
  ASSERT_EQ(cloned.status, 0) << cloned.output;
  const std::string out = (folder / "dist").string();
  const ShellResult run =
      Shell("cd " + Quoted(clone) + " && bash tools/release.sh --out " + Quoted(out) + " 2>&1");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("uncommitted changes"), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(out));
  EXPECT_FALSE(fs::exists(folder / "tamrik/build")) << "release.sh built before it refused";
}

// The source archive unpacked where there is no git: test.sh's format check
// reads the unpacked files and passes, and the configured build leaves out
// the package tests, which need git archive; test.sh says so before its
// count. (The rest of test.sh is the same as in a checkout.)
TEST(SourceArchive, TestsRunWithoutGit) {
  const TempFolder folder;
  const ShellResult unpacked = Shell("tar -xzf " + Quoted(SourceArchive()) + " -C " +
                                     Quoted(folder.Path().string()) + " 2>&1");
  ASSERT_EQ(unpacked.status, 0) << unpacked.output;
  const fs::path tree = folder / ("tamrik-" + Version());
  ASSERT_FALSE(fs::exists(tree / ".git"));

  const ShellResult format = Shell("cd " + Quoted(tree.string()) + " && ./test.sh format 2>&1");
  EXPECT_EQ(format.status, 0) << format.output;
  const ShellResult tracked =
      Shell("git -C " + Quoted(SOURCE_DIR) + " ls-files '*.h' '*.cc' | wc -l");
  const std::string checked = "format: " + Lines(tracked.output).at(0) + " C++ files";
  EXPECT_NE(format.output.find(checked), std::string::npos) << format.output;
  const std::vector<std::string> lines = Lines(format.output);
  ASSERT_GE(lines.size(), 2u) << format.output;
  EXPECT_EQ(lines[lines.size() - 2],
            "left out: the release package tests: tools/release.sh makes the source archives "
            "with git archive, and this tree is not a git checkout");
  EXPECT_EQ(lines.back(), "tests: 0 passed, 0 failed");

  const ShellResult configured = Shell("cd " + Quoted(tree.string()) +
                                       " && cmake --preset debug 2>&1 && ctest --preset debug -N");
  ASSERT_EQ(configured.status, 0) << configured.output;
  EXPECT_NE(configured.output.find("Not a git checkout: the release package tests are left out"),
            std::string::npos)
      << configured.output;
  EXPECT_EQ(configured.output.find("release_packages"), std::string::npos) << configured.output;
  EXPECT_NE(configured.output.find("help_picture_matches_the_program"), std::string::npos)
      << "the other tests are there";
}

// Every preset that CMakePresets.json offers to build is built and tested by
// test.sh, and so by CI, so that none of them can stop building unseen.
TEST(SourceTree, TestShBuildsEveryPreset) {
  const std::string presets = ReadFile(SOURCE_DIR "/CMakePresets.json").value_or("");
  const std::size_t configure = presets.find("\"configurePresets\"");
  const std::size_t build = presets.find("\"buildPresets\"");
  ASSERT_LT(configure, build);
  const std::string configure_presets = presets.substr(configure, build - configure);
  const std::regex preset("\\{\\s*\"name\":\\s*\"([a-z]+)\",(\\s*\"hidden\":\\s*true)?");
  const ShellResult listed = Shell("cd " + Quoted(SOURCE_DIR) + " && ./test.sh --list");
  ASSERT_EQ(listed.status, 0) << listed.output;
  std::set<std::string> steps;
  for (const std::string& line : Lines(listed.output)) {
    std::size_t at = 0;
    while (at < line.size()) {
      std::size_t end = line.find(' ', at);
      if (end == std::string::npos) end = line.size();
      steps.insert(line.substr(at, end - at));
      at = end + 1;
    }
  }
  int found = 0;
  for (std::sregex_iterator match(configure_presets.begin(), configure_presets.end(), preset), end;
       match != end; ++match) {
    if ((*match)[2].matched) continue;
    ++found;
    EXPECT_TRUE(steps.count((*match)[1])) << (*match)[1] << " is not a step of test.sh";
  }
  EXPECT_GE(found, 5);
  EXPECT_TRUE(steps.count("release"));
}

}  // namespace
}  // namespace tamrik::release_test
