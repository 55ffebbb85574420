// What `cmake --install` lays out, installed from this build into a fresh
// prefix: the program runs from there (as root too), the manual page carries
// the project's version and passes the checks of groff and mandoc, and the
// README and the license sit in the documentation folder.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "driver/version.h"
#include "release/shell.h"
#include "support/program_runner.h"
#include "support/temp_folder.h"
#include "support/text_helpers.h"
#include "support/written_files.h"

namespace tamrik::release_test {
namespace {

using testing::RunTamrik;

// Installs this build into `prefix`, stripped as the README's install line
// does; false (with cmake's output as a test failure) when that fails.
bool InstallInto(const TempFolder& prefix) {
  const ShellResult install =
      Shell(Quoted(CMAKE_COMMAND) + " --install " + Quoted(BUILD_DIR) + " --strip --prefix " +
            Quoted(prefix.Path().string()) + " 2>&1");
  EXPECT_EQ(install.status, 0) << install.output;
  return install.status == 0;
}

TEST(InstalledTree, HoldsTheProgramTheManualPageAndTheDocuments) {
  const TempFolder prefix;
  ASSERT_TRUE(InstallInto(prefix));
  const std::vector<std::string> files = {
      "bin/tamrik",
      "share/man/man1/tamrik.1",
      "share/doc/tamrik/README.md",
      "share/doc/tamrik/LICENSE",
      "share/doc/tamrik/CHANGELOG.md",
      "share/doc/tamrik/docs/terminal.md",  // the pages the README links to
      "share/doc/tamrik/docs/windows.md",
      "share/doc/tamrik/docs/code-pages.md",
      "share/doc/tamrik/docs/dos.md",
      "share/doc/tamrik/docs/help-screen.png",  // the README's picture
  };
  for (const std::string& file : files) {
    EXPECT_TRUE(std::filesystem::is_regular_file(prefix / file)) << file;
  }
  const auto permissions = std::filesystem::status(prefix / "bin/tamrik").permissions();
  EXPECT_NE(permissions & std::filesystem::perms::others_exec, std::filesystem::perms::none);
  EXPECT_EQ(ReadFile(prefix / "share/doc/tamrik/LICENSE"), ReadFile(SOURCE_DIR "/LICENSE"));
}

// The installed program finds its own directory through its real path, as
// it does anywhere else (run by an ordinary user).
TEST(InstalledTree, ProgramWritesSetvarWhereItShould) {
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    const char* folder;  // where SETVAR.BAT must appear: "bin" or "work"
    const char* set_line;
  };
  const Row rows[] = {
      {"beside the program",
       {"/v000345", "/nMYVAR", "/c$", "/sL", "/i5"},
       {},
       "bin",
       "SET MYVAR=00034"},
      {"/b@, the current directory",
       {"/v7", "/nNUM", "/jR", "/o3", "/c0", "/b@"},
       {},
       "work",
       "SET NUM=007"},
      {"NullDir", {"/vN"}, {"NullDir=1"}, "work", "SET X=N"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TempFolder prefix;
    ASSERT_TRUE(InstallInto(prefix));
    std::filesystem::create_directory(prefix / "work");
    const testing::Outcome run =
        RunTamrik(prefix / "work", row.arguments,
                  {.environment = row.environment, .program = prefix / "bin/tamrik"});
    EXPECT_EQ(run.exit_code, 0) << run.standard_error;
    EXPECT_EQ(ReadFile(prefix / row.folder / "SETVAR.BAT"), BatchFile(row.set_line));
    const std::string other = std::string(row.folder) == "bin" ? "work" : "bin";
    EXPECT_FALSE(ReadFile(prefix / other / "SETVAR.BAT").has_value()) << other;
  }
}

// Root may write anywhere, also into /usr/bin: run by root, the installed
// program keeps both its files in the current directory, though root owns
// the program's folder.
TEST(InstalledTree, RunByRootWritesIntoTheCurrentDirectory) {
  const TempFolder prefix;
  ASSERT_TRUE(InstallInto(prefix));
  std::filesystem::create_directory(prefix / "work");
  const std::string program = (prefix / "bin/tamrik").string();
  const testing::Outcome good =
      RunTamrik(prefix / "work", {"/vA"},
                {.environment = {}, .program = program, .who = testing::RunAs::kRoot});
  EXPECT_EQ(good.exit_code, 0) << good.standard_error;
  const testing::Outcome bad =
      RunTamrik(prefix / "work", {"/v1", "/jQ"},
                {.environment = {}, .program = program, .who = testing::RunAs::kRoot});
  EXPECT_EQ(bad.exit_code, 255) << bad.standard_error;
  EXPECT_EQ(ReadFile(prefix / "work/SETVAR.BAT"), BatchFile("SET X=A"));
  EXPECT_EQ(ReadFile(prefix / "work/DEBUG.TXT"),
            CrashRecord("Invalid /J value", "Must be one of the following:  NLR"));
  EXPECT_EQ(Listing(prefix / "bin"), std::set<std::string>{"tamrik"});
}

TEST(InstalledTree, ProgramShowsTheBannerOfThisVersion) {
  const TempFolder prefix;
  ASSERT_TRUE(InstallInto(prefix));
  const testing::Outcome run = RunTamrik(prefix.Path(), {}, {.program = prefix / "bin/tamrik"});
  EXPECT_EQ(run.exit_code, 255);
  EXPECT_NE(run.standard_output.find("Tamrik v" + Str(VersionText)), std::string::npos)
      << run.standard_output;
}

TEST(InstalledTree, ManualPagePassesGroffAndMandocAndNamesTheVersion) {
  const TempFolder prefix;
  ASSERT_TRUE(InstallInto(prefix));
  const std::string page = (prefix / "share/man/man1/tamrik.1").string();
  const ShellResult groff = Shell("groff -man -ww -z " + Quoted(page) + " 2>&1");
  EXPECT_EQ(groff.status, 0) << groff.output;
  EXPECT_EQ(groff.output, "") << "groff -man -ww warns about the manual page";

  // mandoc's checks (-Tlint) as well: among them the title line's date and
  // lines of at most 80 bytes.
  const ShellResult mandoc = Shell("mandoc -Tlint " + Quoted(page) + " 2>&1");
  EXPECT_EQ(mandoc.status, 0) << mandoc.output;
  EXPECT_EQ(mandoc.output, "") << "mandoc -Tlint finds fault with the manual page";

  const std::regex title(".TH TAMRIK 1 20[0-9]{2}-[01][0-9]-[0-3][0-9] \"TAMRIK " +
                         Str(VersionText) + "\" .*");
  int titles = 0;
  bool names_the_docs = false;
  const std::vector<std::string> lines = Lines(ReadFile(page).value_or(""));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 80u) << "line " << i + 1 << ": " << lines[i];
    if (lines[i].starts_with(".TH ")) {
      ++titles;
      EXPECT_TRUE(std::regex_match(lines[i], title)) << lines[i];
    }
    // SEE ALSO names the documentation folder of the prefix installed into,
    // not the one the build was configured with.
    if (lines[i].starts_with(".ds Dp ")) {
      names_the_docs = lines[i] == ".ds Dp " + (prefix / DOC_DIR).string();
      EXPECT_TRUE(names_the_docs) << lines[i];
    }
  }
  EXPECT_EQ(titles, 1);
  EXPECT_TRUE(names_the_docs) << "SEE ALSO does not name " << (prefix / DOC_DIR);
  const ShellResult rendered = Shell("MANWIDTH=200 man -l " + Quoted(page) + " 2>&1");
  EXPECT_NE(rendered.output.find("in " + (prefix / DOC_DIR).string() + "."), std::string::npos)
      << rendered.output;

  // man itself finds the page in the prefix and formats it.
  const ShellResult man =
      Shell("MANPATH=" + Quoted((prefix / "share/man").string()) + " MANWIDTH=80 man tamrik 2>&1");
  EXPECT_EQ(man.status, 0) << man.output;
  EXPECT_NE(man.output.find("SETVAR.BAT"), std::string::npos) << man.output;
}

}  // namespace
}  // namespace tamrik::release_test
