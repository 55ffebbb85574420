// Text files on the real file system through the host's DOS view: the codes
// that real failures give, names matched in any case, the 128-byte buffer,
// and the run-time error that a failure causes in stopping mode.
#include "platform/text_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>

#include "support/emulated_run.h"
#include "support/temp_folder.h"
#include "support/text_helpers.h"

namespace tamrik::host {
namespace {

namespace fs = std::filesystem;
using namespace tamrik::platform;

// Each test works in a fresh directory, in recording mode.
class TextFiles : public ::testing::Test {
 protected:
  void SetUp() override { SetIoStopping(false); }
  void TearDown() override {
    TakeIoResult();
    SetIoStopping(true);
  }

  // The DOS name of a file in the test directory: backslashes throughout.
  std::string Dos(const std::string& relative) const {
    std::string name = folder_.Path().string() + "\\" + relative;
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
  }

  // Creates and closes the file; the code of the creation.
  static std::uint16_t CreateCode(const std::string& dos_name) {
    TextFile file;
    Bind(file, View(dos_name));
    Create(file);
    const std::uint16_t code = TakeIoResult();
    if (file.open) {
      Close(file);
      EXPECT_EQ(TakeIoResult(), 0);
    }
    return code;
  }

  const TempFolder folder_;
};

TEST_F(TextFiles, CreateFailuresGiveDosCodes) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> setup;
    std::string file;  // relative to the test directory unless it has a drive
    std::uint16_t code;
  } const cases[] = {
      {"a new file", nullptr, "NEW.TXT", 0},
      {"a missing directory", nullptr, "NOSUCH\\OUT.TXT", 3},
      {"a file where a directory should be",
       [](const fs::path& d) { WriteFile(d / "PLAIN.TXT", "x"); }, "PLAIN.TXT\\OUT.TXT", 3},
      {"a directory where the file should be",
       [](const fs::path& d) { fs::create_directory(d / "SUB"); }, "SUB", 5},
      {"a directory in the way, named in another case",
       [](const fs::path& d) { fs::create_directory(d / "Sub2"); }, "SUB2", 5},
      {"a read-only file",
       [](const fs::path& d) {
         WriteFile(d / "LOCKED.TXT", "keep");
         fs::permissions(d / "LOCKED.TXT", fs::perms::owner_read | fs::perms::group_read);
       },
       "LOCKED.TXT", 5},
      {"a drive letter", nullptr, "C:\\OUT.TXT", 3},
      {"a drive letter without a directory", nullptr, "c:OUT.TXT", 3},
  };
  for (const Case& c : cases) {
    if (c.setup) c.setup(folder_.Path());
    const bool has_drive = c.file.size() > 1 && c.file[1] == ':';
    EXPECT_EQ(CreateCode(has_drive ? c.file : Dos(c.file)), c.code) << c.name;
  }
  EXPECT_EQ(ReadFile(folder_ / "LOCKED.TXT"), "keep") << "a read-only file is not emptied";
  EXPECT_TRUE(fs::exists(folder_ / "NEW.TXT"));
}

TEST_F(TextFiles, ExistingNamesMatchInAnyCase) {
  fs::create_directory(folder_ / "Data");
  WriteFile(folder_ / "Data" / "report.txt", "old content");
  for (const char* name : {"DATA\\REPORT.TXT", "data\\NEW.TXT"}) {
    TextFile file;
    Bind(file, View(Dos(name)));
    Create(file);
    Write(file, "new");
    Close(file);
    EXPECT_EQ(TakeIoResult(), 0) << name;
  }
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_ / "Data")) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"NEW.TXT", "report.txt"}))
      << "the existing file was reused, the new one named as given";
  EXPECT_EQ(ReadFile(folder_ / "Data" / "report.txt"), "new");
  EXPECT_FALSE(fs::exists(folder_ / "DATA")) << "no second directory";
}

TEST_F(TextFiles, FullDeviceGivesDiskFull) {
  struct Case {
    const char* name;
    unsigned length;
    bool fails_on_write;  // else on close
  } const cases[] = {
      {"a short text fails when the buffer is emptied on close", 10, false},
      {"a long text fails when the full buffer is emptied", 200, true},
  };
  for (const Case& c : cases) {
    TextFile file;
    Bind(file, "\\dev\\full");
    Create(file);
    ASSERT_EQ(TakeIoResult(), 0) << c.name;
    Write(file, View(std::string(c.length, 'x')));
    EXPECT_EQ(TakeIoResult(), c.fails_on_write ? 101 : 0) << c.name;
    Close(file);
    EXPECT_EQ(TakeIoResult(), c.fails_on_write ? 0 : 101) << c.name;
  }
}

TEST_F(TextFiles, BufferHolds128Bytes) {
  const fs::path path = folder_ / "BUF.TXT";
  TextFile file;
  Bind(file, View(Dos("BUF.TXT")));
  Create(file);
  std::string expected(127, 'a');
  Write(file, View(expected));
  EXPECT_EQ(fs::file_size(path), 0u) << "127 bytes wait in the buffer";
  Write(file, "b");
  EXPECT_EQ(fs::file_size(path), 128u) << "the 128th byte fills the buffer, which is emptied";
  Write(file, "c");
  expected += "bc";
  EXPECT_EQ(fs::file_size(path), 128u) << "the 129th byte waits in the emptied buffer";
  Flush(file);
  EXPECT_EQ(fs::file_size(path), 129u);
  WriteLineEnd(file);
  expected += "\r\n";
  Close(file);
  EXPECT_EQ(TakeIoResult(), 0);
  EXPECT_EQ(ReadFile(path), expected);
}

TEST_F(TextFiles, TooManyOpenFilesGives4) {
  const std::string name = Dos("ONE.TXT");
  RunOnEmulatedPc({}, [name] {
    // Allow no more descriptors than are open now.
    const int lowest_free = dup(0);
    close(lowest_free);
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(lowest_free);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    TextFile file;
    Bind(file, View(name));
    Create(file);
    EXPECT_EQ(TakeIoResult(), 4);
  });
}

TEST_F(TextFiles, StoppingModeEndsTheRunWithARunTimeError) {
  struct Case {
    const char* name;
    std::string file;
    int code;
  } const cases[] = {
      {"disk full on close", "\\dev\\full", 101},
      {"missing directory on create", Dos("NOSUCH\\X.TXT"), 3},
  };
  for (const Case& c : cases) {
    const std::string file_name = c.file;
    const RunResult run = RunOnEmulatedPc({}, [file_name] {
      SetIoStopping(true);
      TextFile file;
      Bind(file, View(file_name));
      Create(file);
      Write(file, "some text");
      Close(file);
      std::printf("not reached");
    });
    char expected[64];
    std::snprintf(expected, sizeof expected, "Runtime error %03d at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n",
                  c.code);
    EXPECT_EQ(run.exit_code, c.code) << c.name;
    EXPECT_TRUE(std::regex_match(run.standard_output, std::regex(expected)))
        << c.name << ": " << run.standard_output;
  }
}

}  // namespace
}  // namespace tamrik::host
