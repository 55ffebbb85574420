// The command line split by the DOS rule, the host's tail built from the
// process's arguments, the program path, and environment lookup.
#include "platform/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "platform/host/start.h"
#include "support/emulated_run.h"
#include "support/text_helpers.h"

namespace tamrik::host {
namespace {

using platform::ParamCount;
using platform::ParamStr;

TEST(CommandLine, SplitsTheTailByTheDosRule) {
  struct Case {
    const char* name;
    std::string tail;
    std::vector<std::string> params;
  } const cases[] = {
      {"empty", "", {}},
      {"blanks only", "  \t ", {}},
      {"leading blank as DOS keeps it", " /v000345 /nMYVAR", {"/v000345", "/nMYVAR"}},
      {"runs of blanks and tabs", "a  \t\tb \t c", {"a", "b", "c"}},
      {"quotes do not group", "/v\"two words\" x", {"/v\"two", "words\"", "x"}},
      {"control characters separate",
       "a\x01"
       "b\x1F"
       "c",
       {"a", "b", "c"}},
      {"characters above 7Fh belong to a parameter", "\xB0x\xFF", {"\xB0x\xFF"}},
  };
  for (const Case& c : cases) {
    PcConfig config;
    config.command_tail = c.tail;
    const std::vector<std::string> expected = c.params;
    RunOnEmulatedPc(config, [expected] {
      EXPECT_EQ(ParamCount(), expected.size());
      for (unsigned i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Str(ParamStr(static_cast<std::uint8_t>(i + 1))), expected[i]);
      }
      EXPECT_EQ(Str(ParamStr(static_cast<std::uint8_t>(expected.size() + 1))), "");
    });
  }
}

TEST(CommandLine, ParamZeroIsTheProgramPath) {
  PcConfig config;
  config.program_path = "C:\\UTIL\\TAMRIK.EXE";
  config.command_tail = "/v1";
  RunOnEmulatedPc(config, [] { EXPECT_EQ(Str(ParamStr(0)), "C:\\UTIL\\TAMRIK.EXE"); });
}

TEST(CommandLine, TailKeepsWhatDosKeeps) {
  PcConfig config;
  config.command_tail = std::string(124, 'a') + " bc";
  RunOnEmulatedPc(config, [] {
    EXPECT_EQ(ParamCount(), 2);
    EXPECT_EQ(Str(ParamStr(2)), "b") << "the tail holds 126 characters";
  });
}

// On the host the arguments are joined by single spaces, so an argument that
// the shell kept together with quotes splits again as it would on DOS.
TEST(CommandLine, HostArgumentsJoinedThenSplit) {
  const char* argv[] = {"tamrik", "/v two  words", "/nX"};
  const std::string tail = JoinArguments(3, argv);
  EXPECT_EQ(tail, "/v two  words /nX");
  PcConfig config;
  config.command_tail = tail;
  RunOnEmulatedPc(config, [] {
    EXPECT_EQ(ParamCount(), 4);
    EXPECT_EQ(Str(ParamStr(3)), "words");
  });
  EXPECT_EQ(JoinArguments(1, argv), "");
}

// Root gets no path: its files never go beside the program. (The program
// suites run the built program both ways.)
TEST(CommandLine, HostProgramPathIsTheExecutableInDosForm) {
  std::string path = Str(DosProgramPath());
  if (geteuid() == 0) {
    EXPECT_EQ(path, "");
    return;
  }
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.find('/'), std::string::npos);
  std::replace(path.begin(), path.end(), '\\', '/');
  EXPECT_EQ(path, std::filesystem::read_symlink("/proc/self/exe").string());
}

TEST(Environment, LooksUpByTheDosRule) {
  struct Case {
    const char* name;
    std::string wanted;
    std::string value;
  } const cases[] = {
      {"name is upper-cased", "NullDir", "first"},
      {"the first match wins", "NULLDIR", "first"},
      {"entries are not upper-cased", "lower", ""},
      {"absent", "NOPE", ""},
      {"a prefix of a name is not the name", "PAT", ""},
      {"value keeps its own equals signs", "path", "C:\\DOS;A=B"},
      {"empty value", "EMPTY", ""},
      {"name cut to 31 characters", "abcdefghijklmnopqrstuvwxyz0123456789", "long"},
  };
  PcConfig config;
  config.environment = {"NULLDIR=first",    "lower=x", "NULLDIR=second",
                        "PATH=C:\\DOS;A=B", "EMPTY=",  "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234=long"};
  for (const Case& c : cases) {
    const Case row = c;
    RunOnEmulatedPc(config, [row] {
      EXPECT_EQ(Str(platform::GetEnv(View(row.wanted))), row.value) << row.name;
    });
  }
}

// Names set on the host in any case are found, as DOS's SET would have
// stored them in upper case.
TEST(Environment, HostNamesAreUpperCasedLikeDosSet) {
  struct Case {
    const char* host;
    const char* dos;
  } const cases[] = {
      {"NullDir=1", "NULLDIR=1"}, {"path=/usr/Bin", "PATH=/usr/Bin"}, {"X=a=b", "X=a=b"},
      {"=odd", "=odd"},           {"noequals", "NOEQUALS"},
  };
  for (const Case& c : cases) EXPECT_EQ(Str(DosEnvironmentEntry(c.host)), c.dos) << c.host;
}

}  // namespace
}  // namespace tamrik::host
