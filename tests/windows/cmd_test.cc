// tamrik.exe under wine's cmd.exe: batch files run it, CALL the SETVAR.BAT it
// wrote and show the value that the variable got, its exit code and the
// files it left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/examples.h"
#include "support/written_files.h"
#include "windows/batch_runner.h"

// After windows.h, which batch_runner.h brings.
#include <sddl.h>

namespace tamrik::windows_test {
namespace {

// The variable of the value tests: a name no other variable starts with, so
// that "SET TAMRIKVALUE" shows it alone.
const std::string kVariable = "TAMRIKVALUE";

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

std::string CallLine(Call how, const std::string& file = "SETVAR.BAT") {
  switch (how) {
    case Call::kInsideIf:
      return "IF 1==1 ( CALL " + file + " )";
    case Call::kInsideFor:
      return "FOR %%F IN (1) DO CALL " + file;
    default:
      return "CALL " + file;
  }
}

// Whether the suite runs under wine rather than Windows: wine's ntdll has
// an export of its own.
bool UnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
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
    std::string set_line;  // SETVAR.BAT's second line
    Call how = Call::kPlain;
  };
  const std::vector<Row> rows = {
      {"& runs no command", "a&ver", "", "a&ver", R"~(SET "TAMRIKVALUE=a&ver")~"},
      {"| pipes nowhere", "a|more", "", "a|more", R"~(SET "TAMRIKVALUE=a|more")~"},
      {"< reads no file", "a<b", "", "a<b", R"~(SET "TAMRIKVALUE=a<b")~"},
      {"> makes no file", "a>b", "", "a>b", R"~(SET "TAMRIKVALUE=a>b")~"},
      {"^ is kept", "a^b", "", "a^b", R"~(SET "TAMRIKVALUE=a^b")~"},
      {"a trailing ^ is kept", "ab^", "", "ab^", R"~(SET "TAMRIKVALUE=ab^")~"},
      {"parentheses", "(a)b)", "", "(a)b)", R"~(SET "TAMRIKVALUE=(a)b)")~"},
      {"% is itself", "50%", "", "50%", R"~(SET "TAMRIKVALUE=50%%")~"},
      {"a variable's name between % stays a name", "%PATH%", "", "%PATH%",
       R"~(SET "TAMRIKVALUE=%%PATH%%")~"},
      {"! without delayed expansion", "a!b!c", "", "a!b!c",
       R"~(IF "!!"=="" (SET "TAMRIKVALUE=a^!b^!c") ELSE SET "TAMRIKVALUE=a!b!c")~"},
      {"leading blanks", "ab", "/jR /o5", "   ab", R"~(SET "TAMRIKVALUE=   ab")~"},
      {"trailing blanks", "ab", "/jL /o5", "ab   ", R"~(SET "TAMRIKVALUE=ab   ")~"},
      {"= ; and ,", "a=b;c,d", "", "a=b;c,d", R"~(SET "TAMRIKVALUE=a=b;c,d")~"},
      {"every special at once", "&|<>^()%!=;,", "", "&|<>^()%!=;,",
       R"~(IF "!!"=="" (SET "TAMRIKVALUE=&|<>^^()%%^!=;,") ELSE SET "TAMRIKVALUE=&|<>^()%%!=;,")~"},
      {"every special, CALL inside IF ( )", "&|<>^()%!", "", "&|<>^()%!",
       R"~(IF "!!"=="" (SET "TAMRIKVALUE=&|<>^^()%%^!") ELSE SET "TAMRIKVALUE=&|<>^()%%!")~",
       Call::kInsideIf},
      {"every special, CALL in a FOR body", "&|<>^()%!", "", "&|<>^()%!",
       R"~(IF "!!"=="" (SET "TAMRIKVALUE=&|<>^^()%%^!") ELSE SET "TAMRIKVALUE=&|<>^()%%!")~",
       Call::kInsideFor},
      {"the fill character", "7", "/jR /o4 /c&", "&&&7", R"~(SET "TAMRIKVALUE=&&&7")~"},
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
    EXPECT_EQ(ReadFile(folder / Numbered("", "S", i)), BatchFile(row.set_line));
    EXPECT_EQ(ReadFile(folder / Numbered("", "V", i)), kVariable + "=" + row.value + "\r\n");
  }
  // Neither a command nor a redirection ran.
  EXPECT_FALSE(fs::exists(folder / "b")) << "a redirection made a file";
  EXPECT_FALSE(fs::exists(folder / "ver")) << "a command ran";
}

// Each value goes through tamrik.exe once; a caller then CALLs its
// SETVAR.BAT with delayed expansion off and then on, from a plain line, an
// IF ( ) block and a FOR body, and shows the variable, cleared before each
// CALL. Windows reads the escaped SET exactly; wine's cmd.exe does not drop
// the "^" before a "!" in its delayed expansion, so it still loses the "!"
// and keeps the "^": the last column holds what wine makes of such a value.
TEST(CmdExe, CallSetsTheValueWithDelayedExpansionOnAndOff) {
  struct Row {
    const char* name;
    std::string data;  // as the program gets it
    std::string more;  // further switches
    std::string value;
    std::optional<std::string> wine_delayed;
    std::string set_line;  // SETVAR.BAT's second line
  };
  const std::vector<Row> rows = {
      {"a ! at the end", "Hello!", "", "Hello!", "Hello^",
       R"~(IF "!!"=="" (SET "TAMRIKVALUE=Hello^!") ELSE SET "TAMRIKVALUE=Hello!")~"},
      {"! alone", "!", "", "!", "^",
       R"~(IF "!!"=="" (SET "TAMRIKVALUE=^!") ELSE SET "TAMRIKVALUE=!")~"},
      {"a variable's name between !", "!PATH!", "", "!PATH!", "^",
       R"~(IF "!!"=="" (SET "TAMRIKVALUE=^!PATH^!") ELSE SET "TAMRIKVALUE=!PATH!")~"},
      {"!! and !", "a!!b!c", "", "a!!b!c", "a^b^c",
       R"~(IF "!!"=="" (SET "TAMRIKVALUE=a^!^!b^!c") ELSE SET "TAMRIKVALUE=a!!b!c")~"},
      {"^!", "^!", "", "^!", "^^^",
       R"~(IF "!!"=="" (SET "TAMRIKVALUE=^^^!") ELSE SET "TAMRIKVALUE=^!")~"},
      {"^ without !", "a^b^", "", "a^b^", std::nullopt, R"~(SET "TAMRIKVALUE=a^b^")~"},
      {"^^ without !", "^^", "", "^^", std::nullopt, R"~(SET "TAMRIKVALUE=^^")~"},
      {"% and %% without !", "%%50%", "", "%%50%", std::nullopt, R"~(SET "TAMRIKVALUE=%%%%50%%")~"},
      {"a variable's name between %", "%PATH%", "", "%PATH%", std::nullopt,
       R"~(SET "TAMRIKVALUE=%%PATH%%")~"},
      {"% and !", "%%!%", "", "%%!%", "%%^%",
       R"~(IF "!!"=="" (SET "TAMRIKVALUE=%%%%^!%%") ELSE SET "TAMRIKVALUE=%%%%!%%")~"},
      {"& and |", "a&ver|more!", "", "a&ver|more!", "a&ver|more^",
       R"~(IF "!!"=="" (SET "TAMRIKVALUE=a&ver|more^!") ELSE SET "TAMRIKVALUE=a&ver|more!")~"},
      {"leading blanks", "a!", "/jR /o5", "   a!", "   a^",
       R"~(IF "!!"=="" (SET "TAMRIKVALUE=   a^!") ELSE SET "TAMRIKVALUE=   a!")~"},
      {"trailing blanks", "!a", "/jL /o5", "!a   ", "^a   ",
       R"~(IF "!!"=="" (SET "TAMRIKVALUE=^!a   ") ELSE SET "TAMRIKVALUE=!a   ")~"},
      {"every special", "&|<>^()%!=;,", "", "&|<>^()%!=;,", "&|<>^^()%^=;,",
       R"~(IF "!!"=="" (SET "TAMRIKVALUE=&|<>^^()%%^!=;,") ELSE SET "TAMRIKVALUE=&|<>^()%%!=;,")~"},
  };
  const Call calls[] = {Call::kPlain, Call::kInsideIf, Call::kInsideFor};
  const auto shown = [](std::size_t row, bool delayed, std::size_t call) {
    return "V" + std::to_string(row) + (delayed ? "D" : "P") + std::to_string(call) + ".TXT";
  };
  const WindowsFolder folder;
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    lines.push_back("\"" + ProgramFile().string() + "\" /v" +
                    BatchText(rows[i].data, kCmdSpecials) + " /n" + kVariable + " " +
                    BatchText(rows[i].more, kCmdSpecials) + " /b@");
    lines.push_back(SaveErrorLevel(Numbered("", "E", i)));
    lines.push_back("COPY SETVAR.BAT S" + std::to_string(i) + ".BAT >NUL");
  }
  for (const bool delayed : {false, true}) {
    if (delayed) lines.push_back("SETLOCAL ENABLEDELAYEDEXPANSION");
    for (std::size_t i = 0; i < rows.size(); ++i) {
      for (std::size_t c = 0; c < std::size(calls); ++c) {
        lines.push_back("SET " + kVariable + "=");
        lines.push_back(CallLine(calls[c], "S" + std::to_string(i) + ".BAT"));
        lines.push_back(">" + shown(i, delayed, c) + " SET " + kVariable);
      }
    }
  }
  RunBatch(folder.Path(), lines);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ErrorLevel(folder / Numbered("", "E", i)), 0);
    EXPECT_EQ(ReadFile(folder / ("S" + std::to_string(i) + ".BAT")), BatchFile(row.set_line));
    for (const bool delayed : {false, true}) {
      const std::string value =
          delayed && UnderWine() && row.wine_delayed ? *row.wine_delayed : row.value;
      for (std::size_t c = 0; c < std::size(calls); ++c) {
        EXPECT_EQ(ReadFile(folder / shown(i, delayed, c)), kVariable + "=" + value + "\r\n")
            << (delayed ? "delayed expansion on, " : "delayed expansion off, ")
            << CallLine(calls[c]);
      }
    }
  }
  EXPECT_FALSE(fs::exists(folder / "more")) << "a pipe ran";
}

// The table's good examples, as a batch file passes them on: the SET line
// that each writes, in its cmd.exe form, and the value that CALL gives the
// variable, as SET shows it (wine's ECHO would expand a "%" in the value
// once more). The places of /b differ between the targets, so rows that
// name one are left out (WhereTheFilesGo covers /b); /b@ runs as it stands.
TEST(CmdExe, SetsTheVariableOfEveryGoodExampleThroughCall) {
  std::vector<Example> examples;
  for (const Example& example : Examples()) {
    if (!example.Succeeds() || example.NamesAPlace()) continue;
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
    // The table's SET line is the DOS form, "%" already doubled; cmd.exe's
    // form puts the assignment in quotes. No example holds a "!", which
    // would take the form for delayed expansion (the tests above).
    ASSERT_EQ(example.set_line.find('!'), std::string::npos);
    EXPECT_EQ(ReadFile(folder / Numbered("", "S", i)),
              BatchFile("SET \"" + example.set_line.substr(4) + "\""));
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
  // cmd.exe groups words by quotes, which the program does not: any quote
  // is refused before it could split a value.
  const std::string quote_headline = "Quotes cannot be used in parameters";
  const std::string quote_detail = "No value can hold a blank or a quote";
  const std::string too_long = "Parameters longer than the 80 characters that are read:";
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
      {"a quoted group with a blank", "\"/vA B\" /nQ /b@", 255, quote_headline, quote_detail, ""},
      {"80 characters", "/v1 " + std::string(76, 'w'), 0, "", "", "SET \"X=1\""},
      {"81 characters", "/v1 " + std::string(75, 'w') + " /nLATE", 255, too_long,
       "/v1 " + std::string(75, 'w') + " ", ""},
      // Short words, but a line that DOS would cut.
      {"131 characters with the blanks", "/v1" + std::string(124, ' ') + "/nZ", 255,
       "Command line fills the 126 characters that DOS passes on",
       "Its end may be lost, since DOS cuts a longer line there: shorten it", ""},
  };
  for (const Example& example : Examples()) {
    // The refusals of < > | belong to the DOS shell's SET line, and /b
    // places differ between the targets.
    if (example.Succeeds() || example.headline.starts_with("Invalid character") ||
        example.NamesAPlace()) {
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

// Without a console, or with the handle redirected, text goes where the
// user sends it: help and the version to standard output, a failure's
// message to standard error, as lines of the code page ending in CR LF. A
// good run writes nothing at all, and asking for help or the version by
// name writes no file.
TEST(CmdExe, RedirectedTextGoesToStandardOutputOrError) {
  struct Row {
    const char* parameters;
    int exit_code;
    std::string out;  // the whole of it, or its start for the help
    std::string err;
  };
  const std::string failure =
      "\r\n Invalid /J value\r\n\r\nMust be one of the following:  NLR\r\n\r\n\r\n";
  const std::string help = "        Tamrik v" TAMRIK_VERSION_TEXT;
  const Row rows[] = {
      {"/v1 /b@", 0, "", ""},  {"/v1 /jX /b@", 255, "", failure},
      {"", 255, help, ""},     {"/?", 255, help, ""},
      {"--help", 0, help, ""}, {"-h", 0, help, ""},
      {"-?", 0, help, ""},     {"--version", 0, "tamrik " TAMRIK_VERSION_TEXT "\r\n", ""},
  };
  std::vector<Batch> batches;
  std::vector<WindowsFolder> folders(std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const std::string program = "\"" + ProgramFile().string() + "\"";
    batches.push_back({folders[i].Path(),
                       {"SET NullDir=1", program + " " + rows[i].parameters + " >OUT.TXT 2>ERR.TXT",
                        SaveErrorLevel("EL.TXT")}});
  }
  RunBatches(batches);
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.parameters);
    const fs::path& folder = folders[i].Path();
    EXPECT_EQ(ErrorLevel(folder / "EL.TXT"), row.exit_code);
    const std::string out = ReadFile(folder / "OUT.TXT").value_or("");
    if (row.out == help) {
      EXPECT_EQ(out.find(help), 0u) << out;
      EXPECT_NE(out.find("\r\nReturns:  000 = okay; 255 = error\r\n"), std::string::npos) << out;
      EXPECT_EQ(out.find("\n\n"), std::string::npos) << "a line end without CR";
    } else {
      EXPECT_EQ(out, row.out);
    }
    EXPECT_EQ(ReadFile(folder / "ERR.TXT"), row.err);
    const std::set<std::string> written = Listing(folder);
    EXPECT_EQ(written.count("SETVAR.BAT") == 1, std::string(row.parameters) == "/v1 /b@");
    EXPECT_EQ(written.count("DEBUG.TXT") == 1, row.exit_code == 255 && !row.err.empty());
  }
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
  // Under wine the console's code page is the OEM one, 437.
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

// DOS batch files often write the first switch right after the program's
// name; it is read as a switch, not taken into the name.
TEST(WindowsProgram, TheNameEndsAtTheFirstSwitch) {
  const WindowsFolder folder;
  fs::copy_file(ProgramFile(), folder / "tamrik.exe");
  EXPECT_EQ(RunCommandLine(folder.Path(), L"tamrik/vX /nP /b@"), 0);
  EXPECT_EQ(ReadFile(folder / "SETVAR.BAT"), BatchFile("SET \"P=X\""));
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
      // As cmd.exe reads C:SETVAR.BAT: in C:'s current directory.
      {"a drive alone",
       false,
       "/vC /b" + folder.Dos().substr(0, 2),
       0,
       {{"WORK\\SETVAR.BAT", BatchFile("SET \"X=C\"")}},
       {"TOOLS\\SETVAR.BAT"}},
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

// Installed in a folder whose access list lets the user read it only (as
// C:\Program Files does), the program counts its folder as unknown: both
// files go to the current directory, and a failed run ends with its own
// 255 rather than a run-time error of DEBUG.TXT. Wine keeps the list as the
// folder's permissions, which do not stop root, so only the program's own
// check keeps the files out.
TEST(CmdExe, AProgramFolderTheUserMayNotWriteCountsAsUnknown) {
  const WindowsFolder folder;
  fs::create_directories(folder / "TOOLS");
  fs::create_directories(folder / "WORK");
  fs::copy_file(ProgramFile(), folder / "TOOLS" / "tamrik.exe");
  PSECURITY_DESCRIPTOR read_only = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
      L"D:P(D;OICI;0x6;;;WD)(A;OICI;FA;;;WD)", SDDL_REVISION_1, &read_only, nullptr));
  const std::wstring tools = (folder / "TOOLS").wstring();
  ASSERT_TRUE(SetFileSecurityW(tools.c_str(), DACL_SECURITY_INFORMATION, read_only));
  LocalFree(read_only);
  const std::string program = folder.Dos() + "\\TOOLS\\tamrik.exe";
  RunBatch(folder / "WORK",
           {program + " /vGOOD 2>NUL", SaveErrorLevel("GOOD.TXT"), "COPY SETVAR.BAT GOOD.BAT >NUL",
            program + " /jX 2>NUL", SaveErrorLevel("BAD.TXT")});
  EXPECT_EQ(ErrorLevel(folder / "WORK" / "GOOD.TXT"), 0);
  EXPECT_EQ(ReadFile(folder / "WORK" / "GOOD.BAT"), BatchFile("SET \"X=GOOD\""));
  EXPECT_EQ(ErrorLevel(folder / "WORK" / "BAD.TXT"), 255);
  EXPECT_EQ(ReadFile(folder / "WORK" / "DEBUG.TXT"),
            CrashRecord("Invalid /J value", "Must be one of the following:  NLR"));
  EXPECT_EQ(Listing(folder / "TOOLS"), std::set<std::string>{"tamrik.exe"});
}

// A batch file that is CALLing SETVAR.BAT holds it open for a moment; the
// run that replaces it meanwhile waits for it instead of failing.
TEST(CmdExe, AFileHeldOpenByAReaderIsReplacedOnceItIsFree) {
  const WindowsFolder folder;
  WriteFile(folder / "SETVAR.BAT", "REM from an earlier run\r\n");
  const std::wstring name = (folder / "SETVAR.BAT").wstring();
  HANDLE reader = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  std::thread release([reader] {
    Sleep(300);
    CloseHandle(reader);
  });
  RunBatch(folder.Path(),
           {"\"" + ProgramFile().string() + "\" /vNEW /b@ 2>NUL", SaveErrorLevel("E.TXT")});
  release.join();
  EXPECT_EQ(ErrorLevel(folder / "E.TXT"), 0);
  EXPECT_EQ(ReadFile(folder / "SETVAR.BAT"), BatchFile("SET \"X=NEW\""));
  for (const std::string& listed : Listing(folder.Path())) {
    EXPECT_EQ(listed.find(".tmp"), std::string::npos) << "left behind: " << listed;
  }
}

// A temporary file is held open without share-delete for its writer's whole
// life, so that no other run can take it; the next run clears those that
// runs which ended halfway left, and nothing that a live writer holds. The
// run that is ended here waits to move SETVAR.BAT, which a reader holds.
TEST(WindowsProgram, ClearsLeftoversOfEndedRunsButNotOfLiveOnes) {
  const WindowsFolder folder;
  fs::copy_file(ProgramFile(), folder / "tamrik.exe");
  WriteFile(folder / "SETVAR.BAT", "REM from an earlier run\r\n");
  const std::wstring batch = (folder / "SETVAR.BAT").wstring();
  const HANDLE reader = CreateFileW(batch.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  PROCESS_INFORMATION ended{};
  ASSERT_TRUE(StartProgram(folder.Path(), L"tamrik.exe /vENDED /b@", ended));
  const std::string own = "SETVAR.BAT." + std::to_string(ended.dwProcessId) + ".0.tmp";
  for (int wait = 0; wait < 1000 && !fs::exists(folder / own); ++wait) Sleep(5);
  // Stopped where it is, so that the move cannot give up meanwhile.
  SuspendThread(ended.hThread);
  ASSERT_TRUE(fs::exists(folder / own)) << "the run made no temporary file";
  EXPECT_FALSE(DeleteFileW((folder / own).c_str())) << "a live writer's file was deleted";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  TerminateProcess(ended.hProcess, 1);
  WaitForSingleObject(ended.hProcess, 60000);
  CloseHandle(ended.hThread);
  CloseHandle(ended.hProcess);
  CloseHandle(reader);
  EXPECT_TRUE(fs::exists(folder / own)) << "TerminateProcess leaves the file behind";

  // Another live writer's file, held as tamrik.exe holds its own, and names
  // that are no temporary file of SETVAR.BAT.
  const std::wstring live = (folder / "SETVAR.BAT.7.0.tmp").wstring();
  const HANDLE writer = CreateFileW(live.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  for (const char* other : {"SETVAR.BAT.old.tmp", "SETVAR.BAT.1.tmp", "DEBUG.TXT.3.0.tmp"}) {
    WriteFile(folder / other, "keep");
  }
  EXPECT_EQ(RunProgram(folder.Path(), L"/vNEXT /b@"), 0);
  CloseHandle(writer);
  EXPECT_EQ(ReadFile(folder / "SETVAR.BAT"), BatchFile("SET \"X=NEXT\""));
  EXPECT_EQ(Listing(folder.Path()),
            (std::set<std::string>{"DEBUG.TXT.3.0.tmp", "SETVAR.BAT", "SETVAR.BAT.1.tmp",
                                   "SETVAR.BAT.7.0.tmp", "SETVAR.BAT.old.tmp", "tamrik.exe"}));
}

// The Properties page reads the version resource; Windows reads the
// manifest before the program starts.
TEST(WindowsProgram, CarriesItsVersionAndManifest) {
  const std::wstring program = ProgramFile().wstring();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, info.data()));
  const auto text = [&](const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0)
      return std::string();
    std::string narrow;
    for (const wchar_t* c = static_cast<const wchar_t*>(value); *c != 0; ++c) {
      narrow += static_cast<char>(*c);
    }
    return narrow;
  };
  EXPECT_EQ(text(L"ProductName"), "TAMRIK");
  EXPECT_EQ(text(L"FileVersion"), TAMRIK_VERSION_TEXT);
  EXPECT_EQ(text(L"ProductVersion"), TAMRIK_VERSION_TEXT);
  EXPECT_NE(text(L"FileDescription"), "");
  EXPECT_NE(text(L"LegalCopyright").find("TAMRIK contributors"), std::string::npos);
  void* fixed = nullptr;
  UINT fixed_length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", &fixed, &fixed_length));
  const auto* version = static_cast<const VS_FIXEDFILEINFO*>(fixed);
  EXPECT_EQ(std::to_string(HIWORD(version->dwFileVersionMS)) + "." +
                std::to_string(LOWORD(version->dwFileVersionMS)),
            TAMRIK_PROJECT_VERSION);

  const HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  ASSERT_NE(found, nullptr);
  const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
  const std::string manifest(bytes, SizeofResource(module, found));
  FreeLibrary(module);
  EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos) << manifest;
  // Windows 10 and 11.
  EXPECT_NE(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), std::string::npos);
  EXPECT_EQ(manifest.find("longPathAware"), std::string::npos);
}

}  // namespace
}  // namespace tamrik::windows_test
