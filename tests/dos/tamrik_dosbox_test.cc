// TAMRIK.EXE under DOSBox: a real DOS shell runs it from batch files, CALLs
// the SETVAR.BAT it wrote and shows the variable's value, its exit code and
// the files it left behind.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "dosbox.h"
#include "support/examples.h"
#include "support/written_files.h"

namespace tamrik::dos_test {
namespace {

std::string Numbered(const char* stem, std::size_t i) {
  return "C:\\OUT\\" + std::string(stem) + std::to_string(i) + ".TXT";
}

// The examples of the table that end with `exit_code` and that a DOS batch
// file can pass on to TAMRIK.EXE. The shell takes "<", ">" and "|" on a
// command line as redirection or a pipe, so rows that hold them are left out.
// So are the /b places of the bad rows: on the host a drive letter names no
// folder, while DOSBox has real drives, and DOSBox gives its own reason for
// a refused creation (WhereTheFilesGo covers /b under DOS).
std::vector<Example> ExamplesForDos(int exit_code) {
  std::vector<Example> kept;
  for (const Example& example : Examples()) {
    const std::string& tail = example.command_tail;
    if (example.exit_code != exit_code || tail.find_first_of("<>|") != std::string::npos) continue;
    if (tail.find("/b") != std::string::npos || tail.find("/B") != std::string::npos) continue;
    kept.push_back(example);
  }
  return kept;
}

// A command tail as a batch file line must hold it: "%" doubled.
std::string BatchText(const std::string& tail) {
  std::string text;
  for (char c : tail) text += c == '%' ? std::string("%%") : std::string(1, c);
  return text;
}

// The good examples, from one batch file: each run's SETVAR.BAT is kept as
// C:\OUT\S<n>.TXT, then CALLed, and the variable's value echoed.
TEST(TamrikOnDos, SetsTheVariableOfEveryGoodExampleThroughCall) {
  const std::vector<Example> examples = ExamplesForDos(0);
  DosBox dos("values");
  dos.Put("C:\\TOOLS\\TAMRIK.EXE", DosProgram("TAMRIK.EXE"));
  dos.MakeDirectory("C:\\OUT");
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < examples.size(); ++i) {
    const std::string variable = examples[i].Variable();
    lines.push_back("SET " + BatchText(variable) + "=OLD");
    lines.push_back("C:\\TOOLS\\TAMRIK.EXE " + BatchText(examples[i].command_tail));
    lines.push_back(DosBox::SaveErrorLevel(Numbered("E", i)));
    lines.push_back("COPY C:\\TOOLS\\SETVAR.BAT " + Numbered("S", i) + " >NUL");
    lines.push_back("CALL C:\\TOOLS\\SETVAR.BAT");
    lines.push_back("ECHO [%" + variable + "%]>" + Numbered("V", i));
  }
  dos.Run(lines);
  for (std::size_t i = 0; i < examples.size(); ++i) {
    const Example& example = examples[i];
    SCOPED_TRACE(example.name + ": " + example.command_tail);
    EXPECT_EQ(dos.ErrorLevel(Numbered("E", i)), 0);
    EXPECT_EQ(dos.Read(Numbered("S", i)), BatchFile(example.set_line));
    // Two things DOSBox's shell does unlike DOS, so the value cannot show:
    // it drops a "%%" in a batch line where DOS reads one "%", and a value
    // of blanks only comes back empty.
    const bool percent = example.set_line.find('%') != std::string::npos;
    const bool blanks =
        !example.Value().empty() && example.Value().find_first_not_of(' ') == std::string::npos;
    if (percent || blanks) continue;
    // Appended, not "[" + Value(): g++ 12 at -O3 takes the insert into the
    // temporary for an overlapping copy (a false -Wrestrict, GCC bug 105329).
    EXPECT_EQ(dos.Read(Numbered("V", i)), std::string("[").append(example.Value()).append("]\r\n"));
  }
}

// Each row runs its own copy of TAMRIK.EXE in C:\R<n>, next to a SETVAR.BAT
// and a DEBUG.TXT from an earlier run: the bad examples and a few runs of
// DOS's own.
TEST(TamrikOnDos, ExitCodesDebugLogAndEarlierFiles) {
  struct Row {
    std::string switches;
    int exit_code;
    std::string headline;  // empty: DEBUG.TXT stays as it was
    std::string detail;
  };
  std::vector<Row> rows = {
      {"/v1", 0, "", ""},
      {"", 255, "", ""},  // the help screen
      {"/v1 /?", 255, "", ""},
      // Quotes carry a ">" past the shell; it is the program that refuses it,
      // since a SET line with a redirection would empty a file when it runs.
      {"\"/va>b\"", 255, "Invalid character > in SET line",
       "Must not hold any of the following:  <>|"},
      // SET would set A, not A=B.
      {"/nA=B /vC", 255, "Invalid character = in variable name",
       "SET would take the name to end at the ="},
  };
  for (const Example& example : ExamplesForDos(255)) {
    rows.push_back({example.command_tail, example.exit_code, example.headline, example.detail});
  }
  const std::string old_batch = "REM from an earlier run\r\n";
  const std::string old_log = "an earlier log\r\n";
  DosBox dos("exit_codes");
  dos.MakeDirectory("C:\\OUT");
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string dir = "C:\\R" + std::to_string(i);
    dos.Put(dir + "\\TAMRIK.EXE", DosProgram("TAMRIK.EXE"));
    dos.Put(dir + "\\SETVAR.BAT", old_batch);
    dos.Put(dir + "\\DEBUG.TXT", old_log);
    lines.push_back(dir + "\\TAMRIK.EXE " + BatchText(rows[i].switches));
    lines.push_back(DosBox::SaveErrorLevel(Numbered("E", i)));
  }
  dos.Run(lines);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.switches);
    const std::string dir = "C:\\R" + std::to_string(i);
    EXPECT_EQ(dos.ErrorLevel(Numbered("E", i)), row.exit_code);
    EXPECT_EQ(dos.Read(dir + "\\DEBUG.TXT"),
              row.headline.empty() ? old_log : CrashRecord(row.headline, row.detail));
    if (row.exit_code == 0) {
      EXPECT_EQ(dos.Read(dir + "\\SETVAR.BAT"), BatchFile("SET X=1"));
    } else {
      EXPECT_EQ(dos.Read(dir + "\\SETVAR.BAT"), old_batch);
    }
  }
}

TEST(TamrikOnDos, RefusedSetLineCreatesNoFile) {
  DosBox dos("refused");
  dos.Put("C:\\TOOLS\\TAMRIK.EXE", DosProgram("TAMRIK.EXE"));
  dos.MakeDirectory("C:\\WORK");
  dos.Run({"CD \\WORK", "C:\\TOOLS\\TAMRIK.EXE \"/vout>NUL\" /b@",
           DosBox::SaveErrorLevel("C:\\EL.TXT")});
  EXPECT_EQ(dos.ErrorLevel("C:\\EL.TXT"), 255);
  EXPECT_FALSE(dos.Exists("C:\\WORK\\SETVAR.BAT"));
  EXPECT_FALSE(dos.Exists("C:\\TOOLS\\SETVAR.BAT"));
}

// Each row runs a copy of TAMRIK.EXE in its own folder from its own current
// directory, so that every file a row makes can be told apart.
TEST(TamrikOnDos, WhereTheFilesGo) {
  struct File {
    std::string path;
    std::string bytes;
  };
  struct Row {
    const char* name;
    std::string program;  // where TAMRIK.EXE is
    std::string current;  // the current directory, on C:
    bool null_dir;        // NullDir is set in the environment
    std::string switches;
    int exit_code;
    std::vector<File> files;
    std::vector<std::string> absent;
  };
  std::string deep = "LEVEL001";
  for (int level = 2; level <= 8; ++level) deep += "\\LEVEL00" + std::to_string(level);
  const std::vector<Row> rows = {
      {"the program's directory",
       "C:\\TOOLS1",
       "C:\\WORK1",
       false,
       "/v000345 /nMYVAR /c$ /sL /i5",
       0,
       {{"C:\\TOOLS1\\SETVAR.BAT", BatchFile("SET MYVAR=00034")}},
       {"C:\\WORK1\\SETVAR.BAT"}},
      {"/b@, the current directory",
       "C:\\TOOLS2",
       "C:\\WORK2",
       false,
       "/v7 /nNUM /jR /o3 /c0 /b@",
       0,
       {{"C:\\WORK2\\SETVAR.BAT", BatchFile("SET NUM=007")}},
       {"C:\\TOOLS2\\SETVAR.BAT"}},
      {"NullDir",
       "C:\\TOOLS3",
       "C:\\WORK3",
       true,
       "/vN",
       0,
       {{"C:\\WORK3\\SETVAR.BAT", BatchFile("SET X=N")}},
       {"C:\\TOOLS3\\SETVAR.BAT"}},
      {"NullDir, the debug log",
       "C:\\TOOLS4",
       "C:\\WORK4",
       true,
       "/jX",
       255,
       {{"C:\\WORK4\\DEBUG.TXT",
         CrashRecord("Invalid /J value", "Must be one of the following:  NLR")}},
       {"C:\\TOOLS4\\DEBUG.TXT"}},
      {"a second drive",
       "C:\\TOOLS5",
       "C:\\WORK5",
       false,
       "/vD /bD:\\OUT\\",
       0,
       {{"D:\\OUT\\SETVAR.BAT", BatchFile("SET X=D")}},
       {"C:\\TOOLS5\\SETVAR.BAT"}},
      {"slashes and lower case",
       "C:\\TOOLS6",
       "C:\\WORK6",
       false,
       "/vT /bc:/temp6",
       0,
       {{"C:\\TEMP6\\SETVAR.BAT", BatchFile("SET X=T")}},
       {"C:\\TOOLS6\\SETVAR.BAT"}},
      {"a directory that does not exist",
       "C:\\TOOLS7",
       "C:\\WORK7",
       false,
       "/vX /bc:\\nosuch",  // DOS names are upper case, also in the message
       255,
       {{"C:\\TOOLS7\\DEBUG.TXT",
         CrashRecord("Can not make C:\\NOSUCH\\SETVAR.BAT", "Invalid path or file name")}},
       {"C:\\TOOLS7\\SETVAR.BAT", "C:\\WORK7\\SETVAR.BAT"}},
      // Eight levels of eight letters: with SETVAR.BAT the path would be 82
      // characters, and cut to 80 it would name SETVAR.B.
      {"a path too long for a file name",
       "C:\\TOOLS9",
       "C:\\WORK9",
       false,
       "/vX /b" + deep,
       255,
       {{"C:\\TOOLS9\\DEBUG.TXT",
         CrashRecord("Can not make SETVAR.BAT: its path is longer than 80 characters",
                     deep + "\\SETVAR.B")}},
       {"C:\\WORK9\\" + deep + "\\SETVAR.B", "C:\\WORK9\\" + deep + "\\SETVAR.BAT"}},
      // DOSBox 0.74 reports every refused creation as "file not found" (2)
      // or "path not found" (3); a real read-only disk says "access denied".
      {"a read-only drive",
       "C:\\TOOLS8",
       "C:\\WORK8",
       false,
       "/vX /bE:\\",
       255,
       {{"C:\\TOOLS8\\DEBUG.TXT", CrashRecord("Can not make E:\\SETVAR.BAT", "File not found")}},
       {"C:\\TOOLS8\\SETVAR.BAT", "C:\\WORK8\\SETVAR.BAT"}},
  };
  DosBox dos("places");
  dos.MakeDirectory("C:\\OUT");
  dos.MakeDirectory("D:\\OUT");
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    dos.Put(row.program + "\\TAMRIK.EXE", DosProgram("TAMRIK.EXE"));
    dos.MakeDirectory(row.current);
    dos.MakeDirectory("C:\\TEMP6");
    dos.MakeDirectory("C:\\WORK9\\" + deep);
    lines.push_back("CD " + row.current.substr(2));
    if (row.null_dir) lines.push_back("SET NullDir=yes");
    lines.push_back(row.program + "\\TAMRIK.EXE " + row.switches);
    lines.push_back(DosBox::SaveErrorLevel(Numbered("E", i)));
    if (row.null_dir) lines.push_back("SET NullDir=");
  }
  dos.Run(lines);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(dos.ErrorLevel(Numbered("E", i)), row.exit_code);
    for (const File& file : row.files) EXPECT_EQ(dos.Read(file.path), file.bytes) << file.path;
    for (const std::string& path : row.absent) EXPECT_FALSE(dos.Exists(path)) << path;
  }
}

// SETVAR.BAT and DEBUG.TXT are written under a temporary name beside them and
// put in place whole; a name that cannot be replaced keeps its reason and its
// file, and no temporary file stays behind. Each row runs a copy of
// TAMRIK.EXE in its own directory; the E: drive is read-only to DOS.
TEST(TamrikOnDos, FilesAreReplacedWholeOrLeftAlone) {
  const std::string longer_batch = "@ECHO OFF\r\nREM a longer file from an earlier run\r\n";
  const std::string old_log = "an earlier log\r\n";
  const std::string denied = "File access denied";
  struct Row {
    const char* name;
    std::string dir;  // where TAMRIK.EXE runs; its SETVAR.BAT and DEBUG.TXT are there
    std::string switches;
    int exit_code;
    std::optional<std::string> batch;  // SETVAR.BAT after the run
    std::string log;                   // DEBUG.TXT after the run
  };
  const std::vector<Row> rows = {
      {"a longer file is replaced by a shorter one", "C:\\R0", "/vNEW", 0, BatchFile("SET X=NEW"),
       old_log},
      {"a failed run replaces DEBUG.TXT", "C:\\R1", "/jX", 255, longer_batch,
       CrashRecord("Invalid /J value", "Must be one of the following:  NLR")},
      {"a directory named SETVAR.BAT", "C:\\R2", "/vNEW", 255, std::nullopt,
       CrashRecord("Can not make C:\\R2\\SETVAR.BAT", denied)},
      {"a read-only SETVAR.BAT", "C:\\R3", "/vNEW /bE:\\", 255, std::nullopt,
       CrashRecord("Can not make E:\\SETVAR.BAT", denied)},
  };
  DosBox dos("whole");
  dos.MakeDirectory("C:\\OUT");
  dos.Put("E:\\SETVAR.BAT", longer_batch);
  // Left by a run that was cut off: the next run takes the name over.
  dos.Put("C:\\R0\\SETVAR.$$$", "half a file");
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    dos.Put(row.dir + "\\TAMRIK.EXE", DosProgram("TAMRIK.EXE"));
    dos.Put(row.dir + "\\DEBUG.TXT", old_log);
    if (row.batch) {
      dos.Put(row.dir + "\\SETVAR.BAT", longer_batch);
    } else {
      dos.Put(row.dir + "\\SETVAR.BAT\\INSIDE.TXT", "inside");
    }
    lines.push_back(row.dir + "\\TAMRIK.EXE " + row.switches);
    lines.push_back(DosBox::SaveErrorLevel(Numbered("E", i)));
  }
  dos.Run(lines);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(dos.ErrorLevel(Numbered("E", i)), row.exit_code);
    EXPECT_EQ(dos.Read(row.dir + "\\DEBUG.TXT"), row.log);
    if (row.batch) {
      EXPECT_EQ(dos.Read(row.dir + "\\SETVAR.BAT"), *row.batch);
    } else {
      EXPECT_EQ(dos.Read(row.dir + "\\SETVAR.BAT\\INSIDE.TXT"), "inside");
    }
    for (const char* temporary : {"\\SETVAR.$$$", "\\DEBUG.$$$"}) {
      EXPECT_FALSE(dos.Exists(row.dir + temporary)) << temporary;
    }
  }
  EXPECT_EQ(dos.Read("E:\\SETVAR.BAT"), longer_batch);
  EXPECT_FALSE(dos.Exists("E:\\SETVAR.$$$"));
}

// On a drive that DOS cannot write, the debug log cannot be made either: the
// run ends with a run-time error whose number is DOS's error code.
TEST(TamrikOnDos, RunTimeErrorWhenTheDebugLogCannotBeMade) {
  DosBox dos("run_time_error");
  dos.Put("E:\\TAMRIK.EXE", DosProgram("TAMRIK.EXE"));
  dos.Run({"E:\\TAMRIK.EXE /jX >C:\\STDOUT.TXT", DosBox::SaveErrorLevel("C:\\EL.TXT")});
  EXPECT_EQ(dos.ErrorLevel("C:\\EL.TXT"), 2);
  const std::string output = dos.Read("C:\\STDOUT.TXT").value_or("");
  EXPECT_TRUE(
      std::regex_match(output, std::regex("Runtime error 002 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
      << output;
}

}  // namespace
}  // namespace tamrik::dos_test
