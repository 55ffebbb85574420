// What `cmake --install` lays out, installed from this build into a fresh
// prefix: the program runs from there, the manual page carries the project's
// version and passes groff's warnings, and the README and the license sit in
// the documentation folder.
#include <gtest/gtest.h>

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

// Installs this build into `prefix`; false (with cmake's output as a test
// failure) when that fails.
bool InstallInto(const TempFolder& prefix) {
  const ShellResult install = Shell(Quoted(CMAKE_COMMAND) + " --install " + Quoted(BUILD_DIR) +
                                    " --prefix " + Quoted(prefix.Path().string()) + " 2>&1");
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
  };
  for (const std::string& file : files) {
    EXPECT_TRUE(std::filesystem::is_regular_file(prefix / file)) << file;
  }
  const auto permissions = std::filesystem::status(prefix / "bin/tamrik").permissions();
  EXPECT_NE(permissions & std::filesystem::perms::others_exec, std::filesystem::perms::none);
  EXPECT_EQ(ReadFile(prefix / "share/doc/tamrik/LICENSE"), ReadFile(SOURCE_DIR "/LICENSE"));
}

// The installed program finds its own directory through its real path, as
// it does anywhere else.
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

TEST(InstalledTree, ProgramShowsTheBannerOfThisVersion) {
  const TempFolder prefix;
  ASSERT_TRUE(InstallInto(prefix));
  const testing::Outcome run = RunTamrik(prefix.Path(), {}, {.program = prefix / "bin/tamrik"});
  EXPECT_EQ(run.exit_code, 255);
  EXPECT_NE(run.standard_output.find("Tamrik v" + Str(VersionText)), std::string::npos)
      << run.standard_output;
}

TEST(InstalledTree, ManualPagePassesGroffAndNamesTheVersion) {
  const TempFolder prefix;
  ASSERT_TRUE(InstallInto(prefix));
  const std::string page = (prefix / "share/man/man1/tamrik.1").string();
  const ShellResult groff = Shell("groff -man -ww -z " + Quoted(page) + " 2>&1");
  EXPECT_EQ(groff.status, 0) << groff.output;
  EXPECT_EQ(groff.output, "") << "groff -man -ww warns about the manual page";

  const std::string title = ".TH TAMRIK 1 \"\" \"TAMRIK " + Str(VersionText) + "\"";
  bool titled = false;
  for (const std::string& line : Lines(ReadFile(page).value_or(""))) {
    if (line.rfind(".TH ", 0) == 0) titled = line.rfind(title, 0) == 0;
  }
  EXPECT_TRUE(titled) << "no title line that starts " << title;

  // man itself finds the page in the prefix and formats it.
  const ShellResult man =
      Shell("MANPATH=" + Quoted((prefix / "share/man").string()) + " MANWIDTH=80 man tamrik 2>&1");
  EXPECT_EQ(man.status, 0) << man.output;
  EXPECT_NE(man.output.find("SETVAR.BAT"), std::string::npos) << man.output;
}

}  // namespace
}  // namespace tamrik::release_test
