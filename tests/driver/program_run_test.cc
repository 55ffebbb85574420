// The whole program, run as a batch file runs it: the built host program in a
// folder of its own, checked by its exit code, the exact bytes of SETVAR.BAT
// and DEBUG.TXT, what else it left in the folder and what it wrote to the
// console (standard error, since it runs without a terminal).
#include <gtest/gtest.h>

#include <future>

#include "driver/program_runner.h"

namespace tamrik::testing {
namespace {

const std::string kEarlierBatch = BatchFileFor("SET EARLIER=1");
const std::string kEarlierLog = "an earlier record\r\n";
const std::string kHelpMark = "Purpose:  Writes a batch file to alter a DOS variable.";

// A successful run: exit code 0, nothing on the console, SETVAR.BAT holding
// exactly `set_line`, and nothing else in the folder.
// Runs each command line in its folder with NullDir set, all at once: error
// runs pause for a second before they end. The outcomes come in order.
std::vector<Outcome> RunSideBySide(const std::vector<std::pair<fs::path, std::string>>& runs) {
  std::vector<std::future<Outcome>> started;
  for (const auto& [folder, line] : runs) {
    started.push_back(std::async(std::launch::async, RunTamrik, folder, Words(line),
                                 std::vector<std::string>{"NullDir=1"}, kProgram));
  }
  std::vector<Outcome> outcomes;
  for (auto& run : started) outcomes.push_back(run.get());
  return outcomes;
}

void ExpectWritten(const fs::path& folder, const Outcome& run, const std::string& set_line,
                   const std::string& row) {
  EXPECT_EQ(run.exit_code, 0) << row << "\n" << run.standard_error;
  EXPECT_EQ(run.standard_output, "") << row;
  EXPECT_EQ(run.standard_error, "") << row << ": a successful run writes nothing on the screen";
  EXPECT_EQ(ReadFile(folder / "SETVAR.BAT"), BatchFileFor(set_line)) << row;
  EXPECT_EQ(Listing(folder), std::set<std::string>{"SETVAR.BAT"}) << row;
}

TEST(ProgramRun, WritesEveryWorkedValueExample) {
  struct Row {
    std::string switches;  // besides /v
    std::string data;      // empty: no /v at all
    std::string value;
  };
  const Row rows[] = {
      {"/nMYVAR /c$ /sL /i5", "000345", "00034"},
      {"/zY", "000345", "345"},
      {"/zy", "000345", "345"},
      {"/zY", "-007", "-007"},
      {"/zY", "0000", ""},
      {"/zY /jR /o8 /c0", "000345", "00000345"},
      {"/zY /sR /i3 /jR /o6 /c0", "0012345", "000345"},
      {"/sR /i4", "ABCDEFGHIJ", "GHIJ"},
      {"/sL /i4", "ABCDEFGHIJ", "ABCD"},
      {"/sL /i3", "ABC", "ABC"},
      {"/sL /i0", "ABC", ""},
      {"/sR /i-3", "ABC", ""},
      {"/jL /o5 /c*", "42", "42***"},
      {"/jR /o5 /c*", "42", "***42"},
      {"/jR /o4", "ABCDEFGHIJ", "GHIJ"},
      {"/jL /o4", "ABCDEFGHIJ", "GHIJ"},
      {"/jR /o0", "ABC", ""},
      {"/jR", "", "        "},
      {"/jL /o100 /c*", "ABC", "ABC" + std::string(77, '*')},
      {"/jR /o100 /c*", "ABC", std::string(80, '*')},
      {"/c$", "000345", "000345"},
      {"/i3 /o2 /c#", "000345", "000345"},
  };
  for (const Row& row : rows) {
    const TempFolder folder;
    const std::string line = (row.data.empty() ? "" : "/v" + row.data + " ") + row.switches;
    const Outcome run = RunTamrik(folder.Path(), Words(line));
    const std::string name = row.switches.starts_with("/nMYVAR") ? "MYVAR" : "X";
    ExpectWritten(folder.Path(), run, "SET " + name + "=" + row.value, line);
  }
}

// The help decision, stray text, blanks in values and the 80 characters of
// the joined parameters that the switches see.
TEST(ProgramRun, FollowsTheCommandLine) {
  // Puts "/n" + "LATE" (or `text`) so that its "/" is the n-th character of
  // the joined parameters, after /vA and a stray word.
  auto at_column = [](unsigned column, const std::string& text) {
    return "/vA " + std::string(column - 6, 'w') + " " + text;
  };
  struct Row {
    std::vector<std::string> arguments;
    std::string set_line;  // empty: the help screen
  };
  const Row rows[] = {
      {{}, ""},
      {{"   ", "\t"}, ""},
      {{"/?"}, ""},
      {Words("/vA/?"), ""},
      {Words("/v1 /nN /?"), ""},
      {Words(at_column(79, "/?")), ""},
      {Words(at_column(80, "/?")), "SET X=A"},
      {Words("/h /vA"), "SET X=A"},
      {Words("-? /vA"), "SET X=A"},
      {Words("/x5 word /vA"), "SET X=A"},
      {Words("/vAB CD"), "SET X=AB"},
      {{"/vAB", "CD"}, "SET X=AB"},
      {Words("/v AB"), "SET X=AB"},
      {{"/vAB\t\tCD"}, "SET X=AB"},
      {Words("/v7 /nNUM /jR /o3 /c0 /b@"), "SET NUM=007"},
      {Words("/vabc /nmyvar"), "SET MYVAR=abc"},
      {Words("/VA /NB"), "SET B=A"},
      {Words(at_column(77, "/nLATE")), "SET LA=A"},
      {Words(at_column(79, "/nLATE")), "SET X=A"},
      {Words(at_column(81, "/nLATE")), "SET X=A"},
      {Words(at_column(81, "/jQ")), "SET X=A"},
      {Words("/v1 /nABCDEFGHIJKLMNOPQRSTUVWXY"), "SET ABCDEFGHIJKLMNOPQRSTU=1"},
      {Words("/sL /i2"), "SET X="},
  };
  for (const Row& row : rows) {
    std::string line;
    for (const std::string& argument : row.arguments) line += "[" + argument + "]";
    const TempFolder folder;
    WriteFile(folder / "DEBUG.TXT", kEarlierLog);
    const Outcome run = RunTamrik(folder.Path(), row.arguments);
    EXPECT_EQ(ReadFile(folder / "DEBUG.TXT"), kEarlierLog) << line << ": DEBUG.TXT is left alone";
    if (row.set_line.empty()) {
      EXPECT_EQ(run.exit_code, 255) << line;
      EXPECT_NE(run.standard_error.find(kHelpMark), std::string::npos) << line << ": no help";
      EXPECT_EQ(Listing(folder.Path()), std::set<std::string>{"DEBUG.TXT"}) << line;
    } else {
      fs::remove(folder / "DEBUG.TXT");
      ExpectWritten(folder.Path(), run, row.set_line, line);
    }
  }
}

// What a batch interpreter would take for more than an assignment: "%" is
// doubled, and "<", ">" and "|" that the transformation removes do no harm.
TEST(ProgramRun, SetLineOnlyAssigns) {
  const std::pair<std::string, std::string> rows[] = {
      {"/v50%", "SET X=50%%"},
      {"/v%PATH% /n%P%", "SET %%P%%=%%PATH%%"},
      {"/v1 /jR /o3 /c%", "SET X=%%%%1"},
      {"/v%% /n%", "SET %%=%%%%"},
      {"/va>B /sL /i1", "SET X=a"},
      {"/v<A|B /sR /i1", "SET X=B"},
      {"/v1 /c>", "SET X=1"},
  };
  for (const auto& [line, set_line] : rows) {
    const TempFolder folder;
    ExpectWritten(folder.Path(), RunTamrik(folder.Path(), Words(line)), set_line, line);
  }
}

// Each error ends the run with exit code 255 and the message on the screen,
// replaces DEBUG.TXT with its one CRASH record and leaves SETVAR.BAT as it
// was.
TEST(ProgramRun, ErrorsLeaveOneCrashRecordAndTheBatchFileUntouched) {
  const std::string not_found = "Invalid path or file name";
  const std::string nlr = "Must be one of the following:  NLR";
  const std::string unsafe = "Must not hold any of the following:  <>|";
  struct Row {
    std::string line;
    std::string headline;
    std::string detail;
  };
  const Row rows[] = {
      {"/jQ /sQ", "Invalid /J value", nlr},
      {"/sQ /i1x", "Invalid /S value", nlr},
      {"/v1 /zQ /i1x", "Invalid /Z value", "Must be one of the following:  YN"},
      {"/i1x /o1y", "Non-numeric value for /I parameter", "1x"},
      {"/o1y", "Non-numeric value for /O parameter", "1y"},
      {"/i2147483648", "Non-numeric value for /I parameter", "2147483648"},
      {"/sleft /i0x10", "Non-numeric value for /I parameter", "0x10"},
      // The host keeps the case of a directory as given.
      {"/v1 /bnosuch", "Can not make nosuch\\SETVAR.BAT", not_found},
      {"/v1 /bc:/temp", "Can not make c:\\temp\\SETVAR.BAT", not_found},
      {"/v1 /bD:\\OUT\\", "Can not make D:\\OUT\\SETVAR.BAT", not_found},
      {"/v1 /bC:", "Can not make C:\\SETVAR.BAT", not_found},
      {"/va>B", "Invalid character > in SET line", unsafe},
      {"/vA<B", "Invalid character < in SET line", unsafe},
      {"/va|more", "Invalid character | in SET line", unsafe},
      {"/v1 /na>b", "Invalid character > in SET line", unsafe},
      {"/v1 /n|", "Invalid character | in SET line", unsafe},
      {"/v1 /jR /o3 /c>", "Invalid character > in SET line", unsafe},
      {"/v1 /jL /o2 /c<", "Invalid character < in SET line", unsafe},
      {"/v1 /jL /o2 /c|", "Invalid character | in SET line", unsafe},
      {"/v% /n<", "Invalid character < in SET line", unsafe},
  };
  std::vector<TempFolder> folders(std::size(rows));
  std::vector<std::pair<fs::path, std::string>> runs;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    WriteFile(folders[i] / "SETVAR.BAT", kEarlierBatch);
    WriteFile(folders[i] / "DEBUG.TXT", kEarlierLog);
    runs.emplace_back(folders[i].Path(), rows[i].line);
  }
  const std::vector<Outcome> outcomes = RunSideBySide(runs);
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const Row& row = rows[i];
    const Outcome& run = outcomes[i];
    const fs::path& folder = folders[i].Path();
    EXPECT_EQ(run.exit_code, 255) << row.line;
    EXPECT_EQ(ReadFile(folder / "DEBUG.TXT"), CrashRecord(row.headline, row.detail)) << row.line;
    EXPECT_EQ(ReadFile(folder / "SETVAR.BAT"), kEarlierBatch) << row.line;
    // Nothing else: in particular no file named B from "a>B".
    EXPECT_EQ(Listing(folder), (std::set<std::string>{"DEBUG.TXT", "SETVAR.BAT"})) << row.line;
    EXPECT_NE(run.standard_error.find(" " + row.headline), std::string::npos) << row.line;
    EXPECT_NE(run.standard_error.find(row.detail), std::string::npos) << row.line;
    EXPECT_EQ(run.standard_output, "") << row.line;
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
    const Outcome run = RunTamrik(folder / "work", Words(line), row.environment, program);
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
  const Outcome run = RunTamrik(folder / "work", Words("/v1 /jx"), {}, program);
  EXPECT_EQ(run.exit_code, 255);
  EXPECT_EQ(ReadFile(folder / "bin" / "DEBUG.TXT"),
            CrashRecord("Invalid /J value", "Must be one of the following:  NLR"));
  EXPECT_TRUE(fs::is_empty(folder / "work"));
}

TEST(ProgramRun, RunningAgainReplacesTheFile) {
  const TempFolder folder;
  ExpectWritten(folder.Path(), RunTamrik(folder.Path(), Words("/vLONGER_VALUE /nFIRST")),
                "SET FIRST=LONGER_VALUE", "first run");
  ExpectWritten(folder.Path(), RunTamrik(folder.Path(), Words("/vS")), "SET X=S", "second run");
}

}  // namespace
}  // namespace tamrik::testing
