// tamrik.exe under wine's cmd.exe: batch files run it, CALL the SETVAR.BAT it
// wrote and show the value that the variable got, its exit code and the
// files it left behind.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/examples.h"
#include "support/written_files.h"
#include "windows/batch_runner.h"

namespace tamrik::windows_test {
namespace {

// The variable of the value tests: a name no other variable starts with, so
// that "SET TAMRIKVALUE" shows it alone.
const std::string kVariable = "TAMRIKVALUE";

// SETVAR.BAT as tamrik.exe writes it for cmd.exe: the assignment in quotes.
std::string WindowsBatchFile(const std::string& name, const std::string& value) {
  std::string line = "SET \"";
  for (const char c : name + "=" + value) line += c == '%' ? std::string("%%") : std::string(1, c);
  return BatchFile(line + "\"");
}

// The value of `name` in what "SET name" wrote, which lists every variable
// whose name starts so; nothing when the variable is not set.
std::optional<std::string> ValueIn(const std::string& listing, const std::string& name) {
  const std::string start = name + "=";
  for (std::size_t at = 0; at < listing.size();) {
    std::size_t end = listing.find("\r\n", at);
    if (end == std::string::npos) end = listing.size();
    if (listing.compare(at, start.size(), start) == 0) {
      return listing.substr(at + start.size(), end - at - start.size());
    }
    at = end + 2;
  }
  return std::nullopt;
}

// How the caller runs SETVAR.BAT.
enum class Call { kPlain, kInsideIf, kInsideFor };

std::string CallLine(Call how) {
  switch (how) {
    case Call::kInsideIf:
      return "IF 1==1 ( CALL SETVAR.BAT )";
    case Call::kInsideFor:
      return "FOR %%F IN (1) DO CALL SETVAR.BAT";
    default:
      return "CALL SETVAR.BAT";
  }
}

// Each row runs tamrik.exe with `data` as the value of /v (and the other
// switches after it), keeps SETVAR.BAT, CALLs it and shows the variable. The
// value of /v reaches the program exactly as given: the batch line escapes
// what cmd.exe would act on.
TEST(CmdExe, CallSetsTheValueOfEverySpecialExactly) {
  struct Row {
    const char* name;
    std::string data;
    std::string more;  // further switches
    std::string value;
    Call how = Call::kPlain;
  };
  const std::vector<Row> rows = {
      {"& runs no command", "a&ver", "", "a&ver"},
      {"| pipes nowhere", "a|more", "", "a|more"},
      {"< reads no file", "a<b", "", "a<b"},
      {"> makes no file", "a>b", "", "a>b"},
      {"^ is kept", "a^b", "", "a^b"},
      {"a trailing ^ is kept", "ab^", "", "ab^"},
      {"parentheses", "(a)b)", "", "(a)b)"},
      {"% is itself", "50%", "", "50%"},
      {"a variable's name between % stays a name", "%PATH%", "", "%PATH%"},
      {"! without delayed expansion", "a!b!c", "", "a!b!c"},
      {"leading blanks", "ab", "/jR /o5", "   ab"},
      {"trailing blanks", "ab", "/jL /o5", "ab   "},
      {"= ; and ,", "a=b;c,d", "", "a=b;c,d"},
      {"every special at once", "&|<>^()%!=;,", "", "&|<>^()%!=;,"},
      {"every special, CALL inside IF ( )", "&|<>^()%!", "", "&|<>^()%!", Call::kInsideIf},
      {"every special, CALL in a FOR body", "&|<>^()%!", "", "&|<>^()%!", Call::kInsideFor},
      {"the fill character", "7", "/jR /o4 /c&", "&&&7"},
  };
  const WindowsFolder folder;
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    lines.push_back("\"" + ProgramFile().string() + "\" /v" + BatchText(row.data, kCmdSpecials) +
                    " /n" + kVariable + " " + BatchText(row.more, kCmdSpecials) + " /b@");
    lines.push_back(SaveErrorLevel(Numbered("", "E", i)));
    lines.push_back("COPY SETVAR.BAT " + Numbered("", "S", i) + " >NUL");
    lines.push_back(CallLine(row.how));
    lines.push_back(">" + Numbered("", "V", i) + " SET " + kVariable);
  }
  RunBatch(folder.Path(), lines);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ErrorLevel(folder / Numbered("", "E", i)), 0);
    EXPECT_EQ(ReadFile(folder / Numbered("", "S", i)), WindowsBatchFile(kVariable, row.value));
    EXPECT_EQ(ReadFile(folder / Numbered("", "V", i)), kVariable + "=" + row.value + "\r\n");
  }
  // Neither a command nor a redirection ran.
  EXPECT_FALSE(fs::exists(folder / "b")) << "a redirection made a file";
  EXPECT_FALSE(fs::exists(folder / "ver")) << "a command ran";
}

// The table's good examples, as a batch file passes them on: the SET line
// that each writes, in its cmd.exe form, and the value that CALL gives the
// variable, as SET shows it (wine's ECHO would expand a "%" in the value
// once more). The places of /b differ between the targets, so its rows are
// left out (WhereTheFilesGo covers /b).
TEST(CmdExe, SetsTheVariableOfEveryGoodExampleThroughCall) {
  std::vector<Example> examples;
  for (const Example& example : Examples()) {
    const std::string& tail = example.command_tail;
    if (!example.Succeeds() || tail.find("/b") != std::string::npos) continue;
    examples.push_back(example);
  }
  ASSERT_FALSE(examples.empty());
  const WindowsFolder folder;
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < examples.size(); ++i) {
    lines.push_back("SET " + BatchText(examples[i].Variable(), kCmdSpecials) + "=OLD");
    lines.push_back("\"" + ProgramFile().string() + "\" " +
                    BatchText(examples[i].command_tail, kCmdSpecials) + " /b@");
    lines.push_back(SaveErrorLevel(Numbered("", "E", i)));
    lines.push_back("COPY SETVAR.BAT " + Numbered("", "S", i) + " >NUL");
    lines.push_back("CALL SETVAR.BAT");
    lines.push_back(">" + Numbered("", "V", i) + " SET " +
                    BatchText(examples[i].Variable(), kCmdSpecials));
  }
  RunBatch(folder.Path(), lines);
  for (std::size_t i = 0; i < examples.size(); ++i) {
    const Example& example = examples[i];
    SCOPED_TRACE(example.name + ": " + example.command_tail);
    EXPECT_EQ(ErrorLevel(folder / Numbered("", "E", i)), 0);
    EXPECT_EQ(ReadFile(folder / Numbered("", "S", i)),
              WindowsBatchFile(example.Variable(), example.Value()));
    // An empty value removes the variable.
    EXPECT_EQ(ValueIn(ReadFile(folder / Numbered("", "V", i)).value_or(""), example.Variable()),
              example.Value().empty() ? std::nullopt : std::optional(example.Value()));
  }
}

// Each row runs in a folder of its own, next to a SETVAR.BAT and a DEBUG.TXT
// from an earlier run: the exit code as ERRORLEVEL and IF ERRORLEVEL see it,
// DEBUG.TXT's bytes, and SETVAR.BAT replaced only by a good run. The rows
// run side by side.
TEST(CmdExe, ExitCodesDebugLogAndEarlierFiles) {
  struct Row {
    std::string name;
    std::string switches;  // as the batch line holds them
    int exit_code;
    std::string headline;  // empty: DEBUG.TXT stays as it was
    std::string detail;
    std::string set_line;  // for exit code 0
  };
  const std::string quote_headline = "Invalid character \" in SET line";
  const std::string quote_detail = "cmd.exe cannot carry a quote inside SET \"NAME=value\"";
  std::vector<Row> rows = {
      {"a good run", "/v1", 0, "", "", "SET \"X=1\""},
      {"help, no parameters", "", 255, "", "", ""},
      {"help, /?", "/v1 /?", 255, "", "", ""},
      // The second quote, in a word that the program ignores, closes what
      // cmd.exe reads as quoted, so that the redirection after it works.
      {"a quote in the value", "/va\"b x\"", 255, quote_headline, quote_detail, ""},
      {"a quote in the name", "/v1 /na\"b x\"", 255, quote_headline, quote_detail, ""},
      {"= in the name", "/nA=B /vC", 255, "Invalid character = in variable name",
       "SET would take the name to end at the =", ""},
      {"< > | are carried", "/va^<b^>c^|d", 0, "", "", "SET \"X=a<b>c|d\""},
  };
  for (const Example& example : Examples()) {
    // The refusals of < > | belong to the DOS shell's SET line, and /b
    // places differ between the targets.
    if (example.Succeeds() || example.headline.starts_with("Invalid character") ||
        example.command_tail.find("/b") != std::string::npos) {
      continue;
    }
    rows.push_back({example.name, BatchText(example.command_tail, kCmdSpecials), 255,
                    example.headline, example.detail, ""});
  }
  const std::string old_batch = "REM from an earlier run\r\n";
  const std::string old_log = "an earlier log\r\n";
  const WindowsFolder folder;
  std::vector<Batch> batches;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const fs::path dir = folder / ("R" + std::to_string(i));
    fs::create_directories(dir);
    fs::copy_file(ProgramFile(), dir / "tamrik.exe");
    WriteFile(dir / "SETVAR.BAT", old_batch);
    WriteFile(dir / "DEBUG.TXT", old_log);
    // Each row's batch file and what it records stay out of the program's
    // folder. IF ERRORLEVEL leaves ERRORLEVEL as it is.
    const fs::path batch_dir = folder / ("B" + std::to_string(i));
    fs::create_directories(batch_dir);
    batches.push_back({batch_dir,
                       {dir.string() + "\\tamrik.exe " + rows[i].switches + " 2>NUL",
                        "IF ERRORLEVEL 255 >I.TXT ECHO 255 or more", SaveErrorLevel("E.TXT")}});
  }
  RunBatches(batches);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.name + ": " + row.switches);
    const fs::path dir = folder / ("R" + std::to_string(i));
    const fs::path batch_dir = folder / ("B" + std::to_string(i));
    EXPECT_EQ(ErrorLevel(batch_dir / "E.TXT"), row.exit_code);
    EXPECT_EQ(fs::exists(batch_dir / "I.TXT"), row.exit_code == 255);
    EXPECT_EQ(ReadFile(dir / "DEBUG.TXT"),
              row.headline.empty() ? old_log : CrashRecord(row.headline, row.detail));
    EXPECT_EQ(ReadFile(dir / "SETVAR.BAT"),
              row.exit_code == 0 ? BatchFile(row.set_line) : old_batch);
    EXPECT_EQ(Listing(dir), (std::set<std::string>{"DEBUG.TXT", "SETVAR.BAT", "tamrik.exe"}))
        << "no temporary file stays";
  }
}

// Without a console, the screen goes to standard error as plain lines; a
// good run writes nothing at all.
TEST(CmdExe, WithoutAConsoleTheScreenIsPlainTextOnStandardError) {
  const WindowsFolder folder;
  const std::string program = "\"" + ProgramFile().string() + "\"";
  RunBatch(folder.Path(), {
                              "SET NullDir=1",
                              program + " /v1 /b@ >OUT1.TXT 2>ERR1.TXT",
                              program + " /v1 /jX >OUT2.TXT 2>ERR2.TXT",
                              program + " >OUT3.TXT 2>ERR3.TXT",
                          });
  EXPECT_EQ(ReadFile(folder / "OUT1.TXT"), "");
  EXPECT_EQ(ReadFile(folder / "ERR1.TXT"), "");
  EXPECT_EQ(ReadFile(folder / "OUT2.TXT"), "");
  EXPECT_EQ(ReadFile(folder / "ERR2.TXT"),
            "\n Invalid /J value\n\nMust be one of the following:  NLR\n\n\n");
  const std::string help = ReadFile(folder / "ERR3.TXT").value_or("");
  EXPECT_EQ(help.find("        Tamrik v"), 0u) << help;
  EXPECT_NE(help.find("\nReturns:  000 = okay; 255 = error\n"), std::string::npos) << help;
}

// The parameters reach the program in the console's code page (437 under
// wine), as cmd.exe reads SETVAR.BAT; a character that the code page lacks,
// or has only a look-alike for, ends the run before anything is written.
TEST(WindowsProgram, ParametersComeInTheCodePageOrAreRefused) {
  struct Row {
    const char* name;
    std::wstring value;
    int exit_code;
    std::string batch;  // SETVAR.BAT, for exit code 0
    std::string log;    // DEBUG.TXT, for exit code 255
  };
  const std::string detail = "Only characters of code page 437 can be used";
  const Row rows[] = {
      {"an accented letter", L"caf\u00E9", 0, BatchFile("SET \"X=caf\x82\""), ""},
      {"the euro sign", L"5\u20AC", 255, "",
       CrashRecord("Unusable character in parameters: U+20AC", detail)},
      {"a with macron, not turned into a", L"\u0101", 255, "",
       CrashRecord("Unusable character in parameters: U+0101", detail)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const WindowsFolder folder;
    fs::copy_file(ProgramFile(), folder / "tamrik.exe");
    EXPECT_EQ(RunProgram(folder.Path(), L"/v" + row.value + L" /b@"), row.exit_code);
    EXPECT_EQ(ReadFile(folder / "SETVAR.BAT"),
              row.exit_code == 0 ? std::optional(row.batch) : std::nullopt);
    EXPECT_EQ(ReadFile(folder / "DEBUG.TXT"),
              row.exit_code == 255 ? std::optional(row.log) : std::nullopt);
  }
}

// A read-only DEBUG.TXT blocks the log, so the failure can only show as a
// run-time error on standard output, numbered with DOS's error code.
TEST(CmdExe, RunTimeErrorWhenTheDebugLogCannotBeMade) {
  const WindowsFolder folder;
  fs::copy_file(ProgramFile(), folder / "tamrik.exe");
  WriteFile(folder / "DEBUG.TXT", "an earlier log\r\n");
  MakeReadOnly(folder / "DEBUG.TXT");
  RunBatch(folder.Path(), {"tamrik.exe /jX >STDOUT.TXT 2>NUL", SaveErrorLevel("EL.TXT")});
  EXPECT_EQ(ErrorLevel(folder / "EL.TXT"), 5);
  const std::string output = ReadFile(folder / "STDOUT.TXT").value_or("");
  EXPECT_TRUE(
      std::regex_match(output, std::regex("Runtime error 005 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
      << output;
  EXPECT_EQ(ReadFile(folder / "DEBUG.TXT"), "an earlier log\r\n");
}

// Each row runs tamrik.exe from a TOOLS folder of its own with a WORK folder
// of its own as the current directory, so that every file a row makes can
// be told apart; the rows run side by side.
TEST(CmdExe, WhereTheFilesGo) {
  struct File {
    std::string path;  // below the row's folder
    std::string bytes;
  };
  struct Row {
    const char* name;
    bool null_dir;
    std::string switches;
    int exit_code;
    std::vector<File> files;
    std::vector<std::string> absent;
  };
  const WindowsFolder folder;
  const auto row_dir = [&folder](std::size_t i) { return folder.Dos() + "\\" + std::to_string(i); };
  std::vector<Row> rows = {
      {"the program's directory",
       false,
       "/v000345 /nMYVAR /c$ /sL /i5",
       0,
       {{"TOOLS\\SETVAR.BAT", BatchFile("SET \"MYVAR=00034\"")}},
       {"WORK\\SETVAR.BAT"}},
      {"/b@, the current directory",
       false,
       "/v7 /nNUM /jR /o3 /c0 /b@",
       0,
       {{"WORK\\SETVAR.BAT", BatchFile("SET \"NUM=007\"")}},
       {"TOOLS\\SETVAR.BAT"}},
      {"NullDir",
       true,
       "/vN",
       0,
       {{"WORK\\SETVAR.BAT", BatchFile("SET \"X=N\"")}},
       {"TOOLS\\SETVAR.BAT"}},
      {"NullDir, the debug log",
       true,
       "/jX",
       255,
       {{"WORK\\DEBUG.TXT", CrashRecord("Invalid /J value", "Must be one of the following:  NLR")}},
       {"TOOLS\\DEBUG.TXT"}},
      {"a /b directory, slashes and lower case",
       false,
       "/vT /bout/dir",
       0,
       {{"WORK\\out\\dir\\SETVAR.BAT", BatchFile("SET \"X=T\"")}},
       {"TOOLS\\SETVAR.BAT", "WORK\\SETVAR.BAT"}},
      {"a directory that does not exist",
       false,
       "/vX /bnosuch",
       255,
       {{"TOOLS\\DEBUG.TXT",
         CrashRecord("Can not make nosuch\\SETVAR.BAT", "Invalid path or file name")}},
       {"TOOLS\\SETVAR.BAT", "WORK\\SETVAR.BAT", "WORK\\nosuch"}},
      {"a read-only SETVAR.BAT",
       false,
       "/vNEW",
       255,
       {{"TOOLS\\SETVAR.BAT", "REM read-only\r\n"}},
       {"WORK\\SETVAR.BAT"}},
  };
  // The read-only row's headline names its full path.
  const std::size_t read_only = rows.size() - 1;
  rows[read_only].files.push_back(
      {"TOOLS\\DEBUG.TXT", CrashRecord("Can not make " + row_dir(read_only) + "\\TOOLS\\SETVAR.BAT",
                                       "File access denied")});

  std::vector<Batch> batches;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const fs::path dir = folder / std::to_string(i);
    fs::create_directories(dir / "WORK" / "out" / "dir");
    fs::create_directories(dir / "TOOLS");
    fs::copy_file(ProgramFile(), dir / "TOOLS" / "tamrik.exe");
    ASSERT_LT((dir / "TOOLS").string().size(), 40u) << "the program's directory must be short";
    std::vector<std::string> lines = {"CD /D " + row_dir(i) + "\\WORK"};
    if (rows[i].null_dir) lines.push_back("SET NullDir=yes");
    lines.push_back(row_dir(i) + "\\TOOLS\\tamrik.exe " + rows[i].switches + " 2>NUL");
    lines.push_back(SaveErrorLevel(row_dir(i) + "\\E.TXT"));
    batches.push_back({dir, lines});
  }
  WriteFile(folder / std::to_string(read_only) / "TOOLS" / "SETVAR.BAT", "REM read-only\r\n");
  MakeReadOnly(folder / std::to_string(read_only) / "TOOLS" / "SETVAR.BAT");
  RunBatches(batches);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.name);
    const fs::path dir = folder / std::to_string(i);
    EXPECT_EQ(ErrorLevel(dir / "E.TXT"), row.exit_code);
    for (const File& file : row.files) {
      EXPECT_EQ(ReadFile(dir / file.path), file.bytes) << file.path;
    }
    for (const std::string& path : row.absent) EXPECT_FALSE(fs::exists(dir / path)) << path;
    for (const char* place : {"TOOLS", "WORK"}) {
      for (const std::string& name : Listing(dir / place)) {
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << "left behind: " << place << "\\" << name;
      }
    }
  }
}

}  // namespace
}  // namespace tamrik::windows_test
