// The whole program, run as a batch file runs it: the built host program in a
// folder of its own, checked by its exit code, the exact bytes of SETVAR.BAT
// and DEBUG.TXT, what else it left in the folder and what it wrote to the
// console (standard error, since it runs without a terminal).
#include <gtest/gtest.h>

#include <future>

#include "support/examples.h"
#include "support/program_runner.h"

namespace tamrik::testing {
namespace {

const std::string kEarlierBatch = BatchFile("SET EARLIER=1");
const std::string kEarlierLog = "an earlier record\r\n";
const std::string kHelpMark = "Purpose:  Writes a batch file to alter a DOS variable.";

// Runs each command line in its folder with NullDir set, all at once: error
// runs pause for a second before they end. The outcomes come in order.
std::vector<Outcome> RunSideBySide(const std::vector<std::pair<fs::path, std::string>>& runs) {
  std::vector<std::future<Outcome>> started;
  for (const auto& [folder, line] : runs) {
    started.push_back(std::async(std::launch::async, RunTamrik, folder, Words(line), Launch{}));
  }
  std::vector<Outcome> outcomes;
  for (auto& run : started) outcomes.push_back(run.get());
  return outcomes;
}

// The examples of the table that end with this exit code.
std::vector<Example> ExamplesEndingWith(int exit_code) {
  std::vector<Example> kept;
  for (const Example& example : Examples()) {
    if (example.exit_code == exit_code) kept.push_back(example);
  }
  return kept;
}

// A successful run: exit code 0, nothing on the console, SETVAR.BAT holding
// exactly `set_line`, and nothing else in the folder.
void ExpectWritten(const fs::path& folder, const Outcome& run, const std::string& set_line,
                   const std::string& row) {
  EXPECT_EQ(run.exit_code, 0) << row << "\n" << run.standard_error;
  EXPECT_EQ(run.standard_output, "") << row;
  EXPECT_EQ(run.standard_error, "") << row << ": a successful run writes nothing on the screen";
  EXPECT_EQ(ReadFile(folder / "SETVAR.BAT"), BatchFile(set_line)) << row;
  EXPECT_EQ(Listing(folder), std::set<std::string>{"SETVAR.BAT"}) << row;
}

// Every good example of the table, each run in an empty folder of its own.
TEST(ProgramRun, WritesTheSetLineOfEveryGoodExample) {
  const std::vector<Example> examples = ExamplesEndingWith(0);
  std::vector<TempFolder> folders(examples.size());
  std::vector<std::pair<fs::path, std::string>> runs;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    runs.emplace_back(folders[i].Path(), examples[i].command_tail);
  }
  const std::vector<Outcome> outcomes = RunSideBySide(runs);
  for (std::size_t i = 0; i < folders.size(); ++i) {
    ExpectWritten(folders[i].Path(), outcomes[i], examples[i].set_line,
                  examples[i].name + ": " + examples[i].command_tail);
  }
}

// The help decision, stray text, blanks in values and the 80 characters of
// the joined parameters that the switches see: a switch that would reach
// beyond them, or a parameter that holds a blank, ends the run with a
// message instead of being lost.
TEST(ProgramRun, FollowsTheCommandLine) {
  // Puts "/n" + "LATE" (or `text`) so that its "/" is the n-th character of
  // the joined parameters, after /vA and a stray word.
  auto at_column = [](unsigned column, const std::string& text) {
    return "/vA " + std::string(column - 6, 'w') + " " + text;
  };
  const std::string too_long = "Parameters longer than the 80 characters that are read:";
  const std::string blank = "A parameter holds a blank";
  // Empty arguments between /v1 and /nZ: each adds a blank to the line as a
  // DOS shell would pass it, and none to the words.
  auto with_empty = [](std::size_t count) {
    std::vector<std::string> arguments(count + 2);
    arguments.front() = "/v1";
    arguments.back() = "/nZ";
    return arguments;
  };
  const std::string full = "Command line fills the 126 characters that DOS passes on";
  const std::string full_detail =
      "Its end may be lost, since DOS cuts a longer line there: shorten it";
  struct Row {
    std::vector<std::string> arguments;
    std::string set_line;  // empty: the help screen, or the refusal below
    std::string refusal = "";
    std::string detail = "";
  };
  const Row rows[] = {
      {{}, ""},
      {{"   ", "\t"}, ""},
      {{"/?"}, ""},
      {Words("/vA/?"), ""},
      {Words("/v1 /nN /?"), ""},
      {Words(at_column(79, "/?")), ""},
      {Words("/h /vA"), "SET X=A"},
      {Words("-? /vA"), "SET X=A"},
      {Words("-h /vA"), "SET X=A"},
      {Words("/x5 word /vA"), "SET X=A"},
      {Words("/vAB CD"), "SET X=AB"},
      {{"/vAB", "CD"}, "SET X=AB"},
      {Words("/v AB"), "SET X=AB"},
      {Words("/v7 /nNUM /jR /o3 /c0 /b@"), "SET NUM=007"},
      {Words("/vabc /nmyvar"), "SET MYVAR=abc"},
      {Words("/VA /NB"), "SET B=A"},
      {Words(at_column(75, "/nLATE")), "SET LATE=A"},
      {Words("/sL /i2"), "SET X="},
      {Words(at_column(76, "/nLATE")), "", too_long, at_column(76, "/nLAT")},
      {Words(at_column(80, "/?")), "", too_long, at_column(80, "/")},
      {Words(at_column(81, "/jQ")), "", too_long, at_column(81, "")},
      {{"/vAB\t\tCD"}, "", blank, ""},
      {{"/vA B", "/nQ"}, "", blank, ""},
      // "/v1", the blanks and "/nZ": 125 characters, then 126.
      {with_empty(118), "SET Z=1"},
      {with_empty(119), "", full, full_detail},
      {with_empty(120), "", full, full_detail},
  };
  for (const Row& row : rows) {
    std::string line;
    for (const std::string& argument : row.arguments) line += "[" + argument + "]";
    const TempFolder folder;
    WriteFile(folder / "DEBUG.TXT", kEarlierLog);
    const Outcome run = RunTamrik(folder.Path(), row.arguments);
    if (!row.refusal.empty()) {
      EXPECT_EQ(run.exit_code, 255) << line;
      EXPECT_NE(run.standard_error.find(" " + row.refusal), std::string::npos)
          << line << "\n"
          << run.standard_error;
      if (!row.detail.empty()) {
        EXPECT_EQ(ReadFile(folder / "DEBUG.TXT"), CrashRecord(row.refusal, row.detail)) << line;
      } else {
        EXPECT_NE(ReadFile(folder / "DEBUG.TXT"), kEarlierLog) << line;
      }
      EXPECT_EQ(Listing(folder.Path()), std::set<std::string>{"DEBUG.TXT"}) << line;
      continue;
    }
    EXPECT_EQ(ReadFile(folder / "DEBUG.TXT"), kEarlierLog) << line << ": DEBUG.TXT is left alone";
    if (row.set_line.empty()) {
      EXPECT_EQ(run.exit_code, 255) << line;
      EXPECT_NE(run.standard_output.find(kHelpMark), std::string::npos) << line << ": no help";
      EXPECT_EQ(Listing(folder.Path()), std::set<std::string>{"DEBUG.TXT"}) << line;
    } else {
      fs::remove(folder / "DEBUG.TXT");
      ExpectWritten(folder.Path(), run, row.set_line, line);
    }
  }
}

// Every failing example: code 255, its message shown, a DEBUG.TXT holding
// just its CRASH record, and the earlier SETVAR.BAT untouched.
TEST(ProgramRun, EveryBadExampleLeavesOneCrashRecordAndTheBatchFileUntouched) {
  const std::vector<Example> examples = ExamplesEndingWith(255);
  std::vector<TempFolder> folders(examples.size());
  std::vector<std::pair<fs::path, std::string>> runs;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    WriteFile(folders[i] / "SETVAR.BAT", kEarlierBatch);
    WriteFile(folders[i] / "DEBUG.TXT", kEarlierLog);
    runs.emplace_back(folders[i].Path(), examples[i].command_tail);
  }
  const std::vector<Outcome> outcomes = RunSideBySide(runs);
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const Example& example = examples[i];
    const Outcome& run = outcomes[i];
    const fs::path& folder = folders[i].Path();
    SCOPED_TRACE(example.name + ": " + example.command_tail);
    EXPECT_EQ(run.exit_code, example.exit_code);
    EXPECT_EQ(ReadFile(folder / "DEBUG.TXT"), CrashRecord(example.headline, example.detail));
    EXPECT_EQ(ReadFile(folder / "SETVAR.BAT"), kEarlierBatch);
    // Nothing else: in particular no file named B from "a>B".
    EXPECT_EQ(Listing(folder), (std::set<std::string>{"DEBUG.TXT", "SETVAR.BAT"}));
    EXPECT_NE(run.standard_error.find(" " + example.headline), std::string::npos);
    EXPECT_NE(run.standard_error.find(example.detail), std::string::npos);
    EXPECT_EQ(run.standard_output, "");
  }
}

// Real file-system failures on the creation: the detail words the error
// that the file system gave.
TEST(ProgramRun, CreationFailuresNameTheReason) {
  const TempFolder missing, long_missing, directory_there, read_only;
  fs::create_directory(directory_there / "SETVAR.BAT");
  WriteFile(read_only / "SETVAR.BAT", kEarlierBatch);
  fs::permissions(read_only / "SETVAR.BAT", fs::perms::owner_read | fs::perms::group_read);
  const std::string absent = DosForm(missing / "gone");
  // Long enough that the headline names the file alone.
  const std::string long_absent = DosForm(long_missing / "THIS_DIRECTORY_IS_NOT_THERE_AT_ALL");
  struct Row {
    const TempFolder& folder;
    std::string line;
    std::string headline;
    std::string detail;
  };
  const Row rows[] = {
      {missing, "/v1 /b" + absent, "Can not make " + absent + "\\SETVAR.BAT",
       "Invalid path or file name"},
      {long_missing, "/v1 /b" + long_absent + "\\", "Can not make SETVAR.BAT",
       "Invalid path or file name"},
      {directory_there, "/v1", "Can not make SETVAR.BAT", "File access denied"},
      {read_only, "/v1 /b@", "Can not make SETVAR.BAT", "File access denied"},
  };
  std::vector<std::pair<fs::path, std::string>> runs;
  for (const Row& row : rows) runs.emplace_back(row.folder.Path(), row.line);
  const std::vector<Outcome> outcomes = RunSideBySide(runs);
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    EXPECT_EQ(outcomes[i].exit_code, 255) << rows[i].line;
    EXPECT_EQ(ReadFile(rows[i].folder / "DEBUG.TXT"), CrashRecord(rows[i].headline, rows[i].detail))
        << rows[i].line;
  }
  EXPECT_EQ(Listing(missing.Path()), std::set<std::string>{"DEBUG.TXT"})
      << "no directory is made on the way";
  EXPECT_TRUE(fs::is_directory(directory_there / "SETVAR.BAT"));
  EXPECT_TRUE(fs::is_empty(directory_there / "SETVAR.BAT"));
  EXPECT_EQ(ReadFile(read_only / "SETVAR.BAT"), kEarlierBatch);
}

// Where SETVAR.BAT goes: beside the program by default, in the current
// directory with /b@ or NullDir, in the directory that /b names otherwise.
// The program is a copy in bin/ and runs in work/.
TEST(ProgramRun, PutsTheBatchFileWhereAsked) {
  const std::string help_example = "/v000345 /nMYVAR /c$ /sL /i5";
  struct Row {
    std::string line;
    std::vector<std::string> environment;
    std::string place;  // the folder that must receive SETVAR.BAT
  };
  const Row rows[] = {
      {help_example, {}, "bin"},
      {help_example, {"NullDir="}, "bin"},
      {help_example, {"NullDir=1"}, "work"},
      {help_example, {"nulldir=yes"}, "work"},
      {help_example + " /b@", {}, "work"},
      {help_example + " /b?", {"NullDir=1"}, "work"},
      {help_example + " /bout", {}, "work/out"},
      {help_example + " /bOUT\\", {}, "work/out"},
      {help_example + " /b@x", {}, "work/@x"},
      {help_example + " /b..\\bin", {"NullDir=1"}, "bin"},
      {help_example + " /b<absolute>", {}, "elsewhere"},
  };
  for (const Row& row : rows) {
    const TempFolder folder;
    for (const char* name : {"bin", "work", "work/out", "work/@x", "elsewhere"}) {
      fs::create_directory(folder / name);
    }
    const fs::path program = folder / "bin" / "tamrik";
    fs::copy_file(kProgram, program);
    std::string line = row.line;
    if (line.ends_with("<absolute>")) {
      line.replace(line.size() - 10, 10, DosForm(folder / "ELSEWHERE"));
    }
    const Outcome run = RunTamrik(folder / "work", Words(line),
                                  {.environment = row.environment, .program = program});
    EXPECT_EQ(run.exit_code, 0) << line << "\n" << run.standard_error;
    std::size_t found = 0;
    for (const fs::path& file : fs::recursive_directory_iterator(folder.Path())) {
      if (file.filename() != "SETVAR.BAT") continue;
      ++found;
      EXPECT_EQ(file.parent_path(), folder / row.place) << line;
      // 28 bytes: "@ECHO OFF", CR, LF, "SET MYVAR=00034", CR, LF.
      EXPECT_EQ(ReadFile(file), "@ECHO OFF\r\nSET MYVAR=00034\r\n") << line;
    }
    EXPECT_EQ(found, 1u) << line;
  }
}

// Without NullDir, DEBUG.TXT goes beside the program too.
TEST(ProgramRun, CrashRecordGoesBesideTheProgram) {
  const TempFolder folder;
  fs::create_directory(folder / "bin");
  fs::create_directory(folder / "work");
  const fs::path program = folder / "bin" / "tamrik";
  fs::copy_file(kProgram, program);
  const Outcome run =
      RunTamrik(folder / "work", Words("/v1 /jx"), {.environment = {}, .program = program});
  EXPECT_EQ(run.exit_code, 255);
  EXPECT_EQ(ReadFile(folder / "bin" / "DEBUG.TXT"),
            CrashRecord("Invalid /J value", "Must be one of the following:  NLR"));
  EXPECT_TRUE(fs::is_empty(folder / "work"));
}

// Parameters come in the locale's encoding and reach the program in code
// page 437, the DOS character set, so that é is written as byte 82h; file
// names go back the same way. A character that code page 437 lacks is
// refused before anything else happens. In the C locale bytes pass as they
// are.
TEST(ProgramRun, ParametersComeInTheLocalesEncoding) {
  const std::string utf8 = "LC_ALL=C.UTF-8";
  struct Row {
    std::string locale;  // an environment entry, or empty for none
    std::string line;
    std::string set_line;  // the batch file's SET line, or empty when refused
    std::string refused;   // how the refusal names the character
    std::string place;     // where SETVAR.BAT goes, under the run's folder
  };
  const Row rows[] = {
      {utf8, "/v\xC3\xA9t\xC3\xA9", "SET X=\x82t\x82", "", ""},
      {"LANG=C.UTF-8",
       "/v\xC3\x87"
       "a /c\xC2\xB0 /jR /o4",
       "SET X=\xF8\xF8\x80"
       "a",
       "", ""},
      {utf8, "/v1 /bcaf\xC3\xA9", "SET X=1", "", "caf\xC3\xA9"},
      {"LC_ALL=C", "/v\xC3\xA9", "SET X=\xC3\xA9", "", ""},
      {"", "/v\xC3\xA9", "SET X=\xC3\xA9", "", ""},
      {utf8, "/v\xE2\x82\xAC", "", "U+20AC", ""},
      {utf8, "/v1 /? \xE2\x82\xAC", "", "U+20AC", ""},
      {utf8, "/v\xE2\x98\xBA", "", "U+263A", ""},
      {utf8, "/v\xC3", "", "byte C3h", ""},
  };
  for (const Row& row : rows) {
    const TempFolder folder;
    fs::create_directory(folder / "caf\xC3\xA9");
    std::vector<std::string> environment{"NullDir=1"};
    if (!row.locale.empty()) environment.push_back(row.locale);
    const Outcome run = RunTamrik(folder.Path(), Words(row.line), {.environment = environment});
    const std::string label = row.locale + " " + row.line;
    if (row.refused.empty()) {
      EXPECT_EQ(run.exit_code, 0) << label << "\n" << run.standard_error;
      EXPECT_EQ(ReadFile(folder / row.place / "SETVAR.BAT"), BatchFile(row.set_line)) << label;
      continue;
    }
    const std::string headline = "Unusable character in parameters: " + row.refused;
    EXPECT_EQ(run.exit_code, 255) << label;
    EXPECT_EQ(ReadFile(folder / "DEBUG.TXT"),
              CrashRecord(headline, "Only characters of code page 437 can be used"))
        << label;
    EXPECT_EQ(Listing(folder.Path()), (std::set<std::string>{"DEBUG.TXT", "caf\xC3\xA9"})) << label;
    EXPECT_NE(run.standard_error.find(headline), std::string::npos) << label;
    EXPECT_EQ(run.standard_error.find(kHelpMark), std::string::npos) << label;
  }
}

// The program's own folder may have any name: one that code page 437 can
// spell takes DEBUG.TXT, and one that it cannot is not known, so the record
// goes to the current folder.
TEST(ProgramRun, ProgramFolderInTheLocalesEncoding) {
  const struct {
    std::string bin;
    std::string record_in;
  } rows[] = {{"bin-\xC3\xA9", "bin-\xC3\xA9"}, {"bin-\xE2\x82\xAC", "work"}};
  for (const auto& row : rows) {
    const TempFolder folder;
    fs::create_directory(folder / row.bin);
    fs::create_directory(folder / "work");
    const fs::path program = folder / row.bin / "tamrik";
    fs::copy_file(kProgram, program);
    const Outcome run = RunTamrik(folder / "work", Words("/v1 /jx"),
                                  {.environment = {"LC_ALL=C.UTF-8"}, .program = program});
    EXPECT_EQ(run.exit_code, 255) << row.bin;
    EXPECT_EQ(ReadFile(folder / row.record_in / "DEBUG.TXT"),
              CrashRecord("Invalid /J value", "Must be one of the following:  NLR"))
        << row.bin;
  }
}

TEST(ProgramRun, RunningAgainReplacesTheFile) {
  const TempFolder folder;
  ExpectWritten(folder.Path(), RunTamrik(folder.Path(), Words("/vLONGER_VALUE /nFIRST")),
                "SET FIRST=LONGER_VALUE", "first run");
  ExpectWritten(folder.Path(), RunTamrik(folder.Path(), Words("/vS")), "SET X=S", "second run");
}

}  // namespace
}  // namespace tamrik::testing
