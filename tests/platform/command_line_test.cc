// The command tail as DOS keeps it, the host's tail built from the
// process's arguments, the program path, and environment lookup.
#include "platform/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/switch_reader.h"
#include "platform/environment.h"
#include "platform/host/runtime.h"
#include "platform/host/start.h"
#include "support/emulated_run.h"
#include "support/text_helpers.h"

namespace tamrik::host {
namespace {

TEST(CommandLine, ProgramPathIsWhatTheSystemSaid) {
  PcConfig config;
  config.program_path = "C:\\UTIL\\TAMRIK.EXE";
  config.command_tail = "/v1";
  RunOnEmulatedPc(config, [] { EXPECT_EQ(Str(platform::ProgramPath()), "C:\\UTIL\\TAMRIK.EXE"); });
}

TEST(CommandLine, TailKeepsWhatDosKeeps) {
  PcConfig config;
  config.command_tail = std::string(124, 'a') + " bc";
  RunOnEmulatedPc(config, [] {
    EXPECT_EQ(Str(platform::RawCommandTail()), std::string(124, 'a') + " b")
        << "the tail holds 126 characters";
  });
}

// On the host the arguments are joined by single spaces, so an argument that
// the shell kept together with quotes splits again as it would on DOS.
TEST(CommandLine, HostArgumentsJoinedThenSplit) {
  const char* argv[] = {"tamrik", "/v two  words", "/nX"};
  const std::string tail = JoinArguments(3, argv);
  EXPECT_EQ(tail, "/v two  words /nX");
  EXPECT_EQ(Str(JoinParams(View(tail))), "/v two words /nX");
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
// stored them in upper case; values keep their case.
TEST(Environment, HostNamesAreReadUpperCasedLikeDosSet) {
  const char* const entries[] = {"noequals",  "path=/usr/Bin", "X=a=b", "=c:=c:/x",
                                 "NullDir=1", "nulldir=2",     nullptr};
  struct Case {
    const char* wanted;
    const char* value;
  } const cases[] = {
      {"NULLDIR", "1"}, {"nulldir", "1"}, {"PATH", "/usr/Bin"}, {"X", "a=b"},
      {"=C:", "c:/x"},  {"NOEQUALS", ""}, {"NOEQ", ""},         {"PAT", ""},
  };
  const char* const* const saved = Host().process_environment;
  Host().process_environment = entries;
  for (const Case& c : cases) EXPECT_EQ(Str(platform::GetEnv(View(c.wanted))), c.value) << c.wanted;
  Host().process_environment = saved;
}

}  // namespace
}  // namespace tamrik::host
