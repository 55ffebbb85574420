// TAMRIK.EXE under DOSBox: a real DOS shell runs it from batch files, CALLs
// the SETVAR.BAT it wrote and shows the variable's value, its exit code and
// the files it left behind.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "dosbox.h"
#include "support/batch_lines.h"
#include "support/examples.h"
#include "support/shell.h"
#include "support/written_files.h"

namespace tamrik::dos_test {
namespace {

// Where the batch files keep what each run left, numbered by run.
const std::string kOut = "C:\\OUT\\";

// The examples of the table that end with `exit_code` and that a DOS batch
// file can pass on to TAMRIK.EXE. The shell takes "<", ">" and "|" on a
// command line as redirection or a pipe, so rows that hold them are left out.
// So are the /b places of the bad rows: on the host a drive letter names no
// folder, while DOSBox has real drives, and DOSBox gives its own reason for
// a refused creation (WhereTheFilesGo covers /b under DOS). A /b@ stays in.
std::vector<Example> ExamplesForDos(int exit_code) {
  std::vector<Example> kept;
  for (const Example& example : Examples()) {
    const std::string& tail = example.command_tail;
    if (example.exit_code != exit_code || tail.find_first_of("<>|") != std::string::npos) continue;
    if (example.NamesAPlace()) continue;
    kept.push_back(example);
  }
  return kept;
}

// The good examples, from one batch file: each run's SETVAR.BAT is kept as
// C:\OUT\S<n>.TXT, then CALLed, and the variable's value echoed.
TEST(TamrikOnDos, SetsTheVariableOfEveryGoodExampleThroughCall) {
  const std::vector<Example> examples = ExamplesForDos(0);
  DosBox dos("values");
  dos.Put("C:\\TOOLS\\TAMRIK.EXE", DosProgram("TAMRIK.EXE"));
  dos.MakeDirectory("C:\\OUT");
  // Run from the program's folder, so that /b@ writes where no /b does.
  std::vector<std::string> lines = {"C:", "CD \\TOOLS"};
  for (std::size_t i = 0; i < examples.size(); ++i) {
    const std::string variable = examples[i].Variable();
    lines.push_back("SET " + BatchText(variable) + "=OLD");
    lines.push_back("C:\\TOOLS\\TAMRIK.EXE " + BatchText(examples[i].command_tail));
    lines.push_back(DosBox::SaveErrorLevel(Numbered(kOut, "E", i)));
    lines.push_back("COPY C:\\TOOLS\\SETVAR.BAT " + Numbered(kOut, "S", i) + " >NUL");
    lines.push_back("CALL C:\\TOOLS\\SETVAR.BAT");
    lines.push_back("ECHO [%" + variable + "%]>" + Numbered(kOut, "V", i));
  }
  dos.Run(lines);
  for (std::size_t i = 0; i < examples.size(); ++i) {
    const Example& example = examples[i];
    SCOPED_TRACE(example.name + ": " + example.command_tail);
    EXPECT_EQ(dos.ErrorLevel(Numbered(kOut, "E", i)), 0);
    EXPECT_EQ(dos.Read(Numbered(kOut, "S", i)), BatchFile(example.set_line));
    // Two things DOSBox's shell does unlike DOS, so the value cannot show:
    // it drops a "%%" in a batch line where DOS reads one "%", and a value
    // of blanks only comes back empty.
    const bool percent = example.set_line.find('%') != std::string::npos;
    const bool blanks =
        !example.Value().empty() && example.Value().find_first_not_of(' ') == std::string::npos;
    if (percent || blanks) continue;
    // Appended, not "[" + Value(): g++ 12 at -O3 takes the insert into the
    // temporary for an overlapping copy (a false -Wrestrict, GCC bug 105329).
    EXPECT_EQ(dos.Read(Numbered(kOut, "V", i)),
              std::string("[").append(example.Value()).append("]\r\n"));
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
      // 80 characters are read; one more, and the run says so.
      {"/v1 " + std::string(76, 'w'), 0, "", ""},
      {"/v1 " + std::string(75, 'w') + " /nLATE", 255,
       "Parameters longer than the 80 characters that are read:",
       "/v1 " + std::string(75, 'w') + " "},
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
    lines.push_back(DosBox::SaveErrorLevel(Numbered(kOut, "E", i)));
  }
  dos.Run(lines);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.switches);
    const std::string dir = "C:\\R" + std::to_string(i);
    EXPECT_EQ(dos.ErrorLevel(Numbered(kOut, "E", i)), row.exit_code);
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
  std::vector<Row> rows = {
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
  rows.push_back({"a drive alone: its current directory",
                  "C:\\TOOLS10",
                  "C:\\WORK10",
                  false,
                  "/vC /bC:",
                  0,
                  {{"C:\\WORK10\\SETVAR.BAT", BatchFile("SET X=C")}},
                  {"C:\\SETVAR.BAT", "C:\\TOOLS10\\SETVAR.BAT"}});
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
    lines.push_back(DosBox::SaveErrorLevel(Numbered(kOut, "E", i)));
    if (row.null_dir) lines.push_back("SET NullDir=");
  }
  dos.Run(lines);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(dos.ErrorLevel(Numbered(kOut, "E", i)), row.exit_code);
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
      {"a read-only SETVAR.$$$ left behind", "C:\\R4", "/vNEW", 0, BatchFile("SET X=NEW"), old_log},
      {"a directory named SETVAR.$$$", "C:\\R5", "/vNEW", 255, longer_batch,
       CrashRecord("Can not make C:\\R5\\SETVAR.BAT", denied)},
  };
  DosBox dos("whole");
  dos.MakeDirectory("C:\\OUT");
  dos.Put("E:\\SETVAR.BAT", longer_batch);
  // Left by a run that was cut off: the next run takes the name over.
  dos.Put("C:\\R0\\SETVAR.$$$", "half a file");
  dos.Put("C:\\R4\\SETVAR.$$$", "half a file");
  std::filesystem::permissions(dos.HostPath("C:\\R4\\SETVAR.$$$"),
                               std::filesystem::perms::owner_read);
  dos.MakeDirectory("C:\\R5\\SETVAR.$$$");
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
    lines.push_back(DosBox::SaveErrorLevel(Numbered(kOut, "E", i)));
  }
  dos.Run(lines);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(dos.ErrorLevel(Numbered(kOut, "E", i)), row.exit_code);
    EXPECT_EQ(dos.Read(row.dir + "\\DEBUG.TXT"), row.log);
    if (row.batch) {
      EXPECT_EQ(dos.Read(row.dir + "\\SETVAR.BAT"), *row.batch);
    } else {
      EXPECT_EQ(dos.Read(row.dir + "\\SETVAR.BAT\\INSIDE.TXT"), "inside");
    }
    for (const char* temporary : {"\\SETVAR.$$$", "\\DEBUG.$$$"}) {
      if (std::filesystem::is_directory(dos.HostPath(row.dir + temporary))) continue;
      EXPECT_FALSE(dos.Exists(row.dir + temporary)) << temporary;
    }
  }
  EXPECT_EQ(dos.Read("E:\\SETVAR.BAT"), longer_batch);
  EXPECT_FALSE(dos.Exists("E:\\SETVAR.$$$"));
  // The new file is an ordinary one that the next run may replace.
  const auto permissions =
      std::filesystem::status(dos.HostPath("C:\\R4\\SETVAR.BAT")).permissions();
  EXPECT_NE(permissions & std::filesystem::perms::owner_write, std::filesystem::perms::none);
}

// The address of a symbol of the linked program, or -1.
long SymbolAddress(const std::string& elf, const std::string& name) {
  std::istringstream lines(Shell("'" TAMRIK_NM "' '" + elf + "'").output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string address, type, symbol;
    if (fields >> address >> type >> symbol && symbol == name)
      return std::stol(address, nullptr, 16);
  }
  return -1;
}

// The first instructions of TAMRIK.EXE must run on any PC, so that an 8086 or
// a 286 gets the processor message instead of hanging: up to DosCpuChecked
// they are 8086 instructions, which means no operand- or address-size prefix,
// no FS or GS, no two-byte opcode and none of the 80186's additions.
TEST(TamrikOnDos, CodeBeforeTheProcessorCheckIs8086Only) {
  const std::string elf = std::string(TAMRIK_DOS_DIR) + "/linked/TAMRIK.EXE.elf";
  const std::string exe = std::string(TAMRIK_DOS_DIR) + "/TAMRIK.EXE";
  const long start = SymbolAddress(elf, "_start");
  const long checked = SymbolAddress(elf, "DosCpuChecked");
  ASSERT_GT(start, 0);
  ASSERT_GT(checked, start);
  // The MZ header's IP (offset 14h) is where DOS starts the program; the load
  // module, from file offset 20h, is the image from 100h on.
  const std::string bytes = DosProgram("TAMRIK.EXE");
  ASSERT_GT(bytes.size(), 0x20u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0x14]) | static_cast<unsigned char>(bytes[0x15]) << 8,
            start);
  const std::string listing = Shell("'" TAMRIK_OBJDUMP "' -D -b binary -m i8086 --start-address=" +
                                    std::to_string(0x20 + start - 0x100) + " --stop-address=" +
                                    std::to_string(0x20 + checked - 0x100) + " '" + exe + "'")
                                  .output;
  const std::regex instruction(R"(^\s*[0-9a-f]+:\t([0-9a-f ]+?)\s*\t(.*)$)");
  unsigned count = 0;
  bool calls_dos = false;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (!std::regex_match(line, match, instruction)) continue;
    SCOPED_TRACE(line);
    ++count;
    calls_dos = calls_dos || match[2].str().find("int    $0x21") != std::string::npos;
    EXPECT_EQ(match[2].str().find("(bad)"), std::string::npos);
    std::istringstream hex(match[1].str());
    unsigned opcode = 0;
    // Segment overrides, LOCK and REP come before the opcode on an 8086 too.
    while (hex >> std::hex >> opcode) {
      if (opcode != 0x26 && opcode != 0x2E && opcode != 0x36 && opcode != 0x3E && opcode != 0xF0 &&
          opcode != 0xF2 && opcode != 0xF3)
        break;
    }
    const bool later = opcode == 0x0F || (opcode >= 0x60 && opcode <= 0x6F) || opcode == 0xC0 ||
                       opcode == 0xC1 || opcode == 0xC8 || opcode == 0xC9;
    EXPECT_FALSE(later) << "opcode " << std::hex << opcode;
  }
  EXPECT_GT(count, 10u) << listing;
  EXPECT_TRUE(calls_dos) << listing;
}

// A 386 passes the processor check. DOS before 3.0 does not say where the
// program file is, so SETVAR.BAT goes to the current directory.
TEST(TamrikOnDos, RunsOnA386AndOnDos2) {
  DosBox dos("old_machine");
  dos.UseCpu("386");
  dos.Put("C:\\TOOLS\\TAMRIK.EXE", DosProgram("TAMRIK.EXE"));
  dos.MakeDirectory("C:\\WORK3");
  dos.MakeDirectory("C:\\WORK2");
  dos.Run({"CD \\WORK3", "C:\\TOOLS\\TAMRIK.EXE /v386", DosBox::SaveErrorLevel("C:\\EL3.TXT"),
           "VER SET 2 11", "CD \\WORK2", "C:\\TOOLS\\TAMRIK.EXE /v211",
           DosBox::SaveErrorLevel("C:\\EL2.TXT"), "VER SET 5 0"});
  EXPECT_EQ(dos.ErrorLevel("C:\\EL3.TXT"), 0);
  EXPECT_FALSE(dos.Exists("C:\\WORK3\\SETVAR.BAT"));
  EXPECT_EQ(dos.ErrorLevel("C:\\EL2.TXT"), 0);
  EXPECT_EQ(dos.Read("C:\\WORK2\\SETVAR.BAT"), BatchFile("SET X=211"));
  EXPECT_EQ(dos.Read("C:\\TOOLS\\SETVAR.BAT"), BatchFile("SET X=386"));
}

// The shell keeps its variables in a block of fixed size: filled, it drops a
// SET without a word. Each row runs with the environment as the rows before
// left it; the first SETs fill the block.
TEST(TamrikOnDos, FullEnvironmentIsRefusedBeforeSetvarIsWritten) {
  const std::string value(60, 'x');
  const std::string other(60, 'y');
  struct Row {
    const char* name;
    std::string before;  // a batch line before the run, or empty
    std::string switches;
    int exit_code;
  };
  const std::vector<Row> rows = {
      {"no room for a new variable", "", "/nNEW /v" + value, 255},
      {"an existing variable gives its room back", "", "/nV1 /v" + other, 0},
      {"room again once a variable is gone", "SET V2=", "/nNEW /v" + value, 0},
      {"an empty value removes the variable", "", "/nV3 /v", 0},
  };
  DosBox dos("full_environment");
  dos.MakeDirectory("C:\\OUT");
  std::vector<std::string> lines;
  for (int i = 1; i <= 25; ++i) lines.push_back("SET V" + std::to_string(i) + "=" + value);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string dir = "C:\\R" + std::to_string(i);
    dos.Put(dir + "\\TAMRIK.EXE", DosProgram("TAMRIK.EXE"));
    if (!rows[i].before.empty()) lines.push_back(rows[i].before);
    lines.push_back(dir + "\\TAMRIK.EXE " + rows[i].switches);
    lines.push_back(DosBox::SaveErrorLevel(Numbered(kOut, "E", i)));
    lines.push_back("IF EXIST " + dir + "\\SETVAR.BAT CALL " + dir + "\\SETVAR.BAT");
  }
  // What the shell holds once the SETVAR.BATs have run.
  lines.push_back("ECHO [%V1%][%NEW%][%V3%]>C:\\OUT\\VALUES.TXT");
  dos.Run(lines);
  EXPECT_EQ(dos.Read("C:\\OUT\\VALUES.TXT"), "[" + other + "][" + value + "][]\r\n");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    const std::string dir = "C:\\R" + std::to_string(i);
    EXPECT_EQ(dos.ErrorLevel(Numbered(kOut, "E", i)), rows[i].exit_code);
    EXPECT_EQ(dos.Exists(dir + "\\SETVAR.BAT"), rows[i].exit_code == 0);
    if (rows[i].exit_code == 0) continue;
    const std::string log = dos.Read(dir + "\\DEBUG.TXT").value_or("");
    // The entry's 65 bytes and the 4 that DOSBox's shell keeps past it.
    std::smatch free;
    ASSERT_TRUE(std::regex_search(
        log, free,
        std::regex("No room in the environment for NEW.SET needs 69 bytes, ([0-9]+) are free: "
                   "CONFIG.SYS can enlarge it, SHELL=\\.\\.\\. /E:size")))
        << log;
    EXPECT_LT(std::stoi(free[1].str()), 69);
  }
}

// At every value length across the edge of a nearly full environment, the
// program and the shell agree: where the program writes SETVAR.BAT, CALL
// sets the variable, and where it refuses (255), the shell's own SET of that
// value is dropped too, so the refusal is not early either. Each row starts
// from the same environment, with Z=OLD.
TEST(TamrikOnDos, RoomCheckAgreesWithTheShellAtEveryLength) {
  constexpr std::size_t kShortest = 30;
  constexpr std::size_t kLongest = 40;
  DosBox dos("environment_edge");
  dos.Put("C:\\TOOLS\\TAMRIK.EXE", DosProgram("TAMRIK.EXE"));
  dos.MakeDirectory("C:\\OUT");
  dos.MakeDirectory("C:\\WORK");
  std::vector<std::string> lines = {"CD \\WORK"};
  for (int i = 1; i <= 18; ++i) {
    lines.push_back("SET V" + std::to_string(100 + i).substr(1) + "=" + std::string(50, 'v'));
  }
  lines.push_back("SET Z=OLD");
  for (std::size_t length = kShortest; length <= kLongest; ++length) {
    const std::string value(length, 'Y');
    lines.push_back("C:\\TOOLS\\TAMRIK.EXE /v" + value + " /nZ /b@");
    // Read before the CALL, which may leave no room for the reader's SETs.
    lines.push_back(DosBox::SaveErrorLevel(Numbered(kOut, "E", length)));
    lines.push_back("IF EXIST SETVAR.BAT CALL SETVAR.BAT");
    lines.push_back("ECHO [%Z%]>" + Numbered(kOut, "V", length));
    lines.push_back("SET Z=OLD");
    lines.push_back("IF EXIST SETVAR.BAT DEL SETVAR.BAT");
    lines.push_back("SET Z=" + value);
    lines.push_back("ECHO [%Z%]>" + Numbered(kOut, "S", length));
    lines.push_back("SET Z=OLD");
  }
  dos.Run(lines);
  std::size_t accepted = 0;
  std::size_t refused = 0;
  for (std::size_t length = kShortest; length <= kLongest; ++length) {
    SCOPED_TRACE(std::to_string(length) + " characters");
    const std::string value = "[" + std::string(length, 'Y') + "]\r\n";
    const int exit_code = dos.ErrorLevel(Numbered(kOut, "E", length));
    ASSERT_TRUE(exit_code == 0 || exit_code == 255) << exit_code;
    const std::string expected = exit_code == 0 ? value : "[OLD]\r\n";
    EXPECT_EQ(dos.Read(Numbered(kOut, "V", length)), expected) << "after CALL SETVAR.BAT";
    EXPECT_EQ(dos.Read(Numbered(kOut, "S", length)), expected) << "the shell's own SET";
    if (exit_code == 0) {
      EXPECT_EQ(refused, 0u) << "accepted after a shorter value was refused";
      ++accepted;
    } else {
      ++refused;
    }
  }
  EXPECT_GT(accepted, 0u) << "the lengths do not reach across the edge";
  EXPECT_GT(refused, 0u) << "the lengths do not reach across the edge";
  const std::string log = dos.Read("C:\\TOOLS\\DEBUG.TXT").value_or("");
  EXPECT_NE(log.find("No room in the environment for Z"), std::string::npos) << log;
}

// A DOS shell passes at most 126 characters of command tail and cuts the
// rest without a sign; the program cannot tell a full tail from a cut one,
// so it refuses both. Here the blanks in the middle make the line long and
// /cZ the part that would be lost.
TEST(TamrikOnDos, FullCommandTailIsRefused) {
  struct Row {
    std::size_t blanks;  // the tail is " /v7 /jR /o2", the blanks, " /cZ"
    int exit_code;
  };
  const Row rows[] = {{109, 0}, {110, 255}, {111, 255}};
  const std::string old_batch = "REM from an earlier run\r\n";
  const std::string old_log = "an earlier log\r\n";
  DosBox dos("full_tail");
  dos.MakeDirectory("C:\\OUT");
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const std::string dir = "C:\\R" + std::to_string(i);
    dos.Put(dir + "\\TAMRIK.EXE", DosProgram("TAMRIK.EXE"));
    dos.Put(dir + "\\SETVAR.BAT", old_batch);
    dos.Put(dir + "\\DEBUG.TXT", old_log);
    lines.push_back(dir + "\\TAMRIK.EXE /v7 /jR /o2" + std::string(rows[i].blanks, ' ') + " /cZ");
    lines.push_back(DosBox::SaveErrorLevel(Numbered(kOut, "E", i)));
  }
  dos.Run(lines);
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(std::to_string(16 + rows[i].blanks) + " characters of tail");
    const std::string dir = "C:\\R" + std::to_string(i);
    EXPECT_EQ(dos.ErrorLevel(Numbered(kOut, "E", i)), rows[i].exit_code);
    if (rows[i].exit_code == 0) {
      EXPECT_EQ(dos.Read(dir + "\\SETVAR.BAT"), BatchFile("SET X=Z7"));
      EXPECT_EQ(dos.Read(dir + "\\DEBUG.TXT"), old_log);
      continue;
    }
    EXPECT_EQ(dos.Read(dir + "\\SETVAR.BAT"), old_batch);
    EXPECT_EQ(dos.Read(dir + "\\DEBUG.TXT"),
              CrashRecord("Command line fills the 126 characters that DOS passes on",
                          "Its end may be lost, since DOS cuts a longer line there: shorten it"));
  }
}

// Keys typed ahead are for the programs after TAMRIK, whatever it shows,
// including those that only a 101-key keyboard has.
TEST(TamrikOnDos, TypedAheadKeysSurvive) {
  const std::vector<std::string> runs = {"/?", "/v1 /jX", "/v1"};
  DosBox dos("typed_ahead");
  PutTamrikAndProbe(dos);
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    lines.push_back("C:\\PROBE.EXE KEYS");
    lines.push_back("C:\\TOOLS\\TAMRIK.EXE " + runs[i]);
    lines.push_back("C:\\PROBE.EXE LIST " + Numbered(kOut, "K", i));
  }
  dos.Run(lines);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(runs[i]);
    EXPECT_EQ(dos.Read(Numbered(kOut, "K", i)), "8500 8600 8D00 9100 1E61 \r\n");
  }
}

// A drive DOS cannot write to leaves no way to make the debug log, so the
// failure can only show as a run-time error carrying DOS's error number.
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
