// Text files on the real file system through the host's DOS view: the codes
// that real failures give, names matched in any case, the 128-byte buffer,
// the new file that appears whole or not at all, and the run-time error that
// a failure causes in stopping mode.
#include "platform/text_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>

#include "platform/program_end.h"
#include "support/emulated_run.h"
#include "support/temp_folder.h"
#include "support/text_file_codes.h"
#include "support/text_helpers.h"

namespace tamrik::host {
namespace {

namespace fs = std::filesystem;
using namespace tamrik::platform;

// No file of this process may grow past `bytes` from here on: a longer write
// fails, as the host program sees it, without the signal that would end the
// process. For the child of an emulated run only.
void LimitFileSize(rlim_t bytes) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = bytes;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

// Each test works in a fresh directory; its operations keep their codes.
class TextFiles : public ::testing::Test {
 protected:
  void TearDown() override { TakeIoResult(); }

  // The DOS name of a file in the test directory: backslashes throughout.
  std::string Dos(const std::string& relative) const {
    std::string name = folder_.Path().string() + "\\" + relative;
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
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
  EXPECT_EQ(Listing(folder_.Path()),
            (std::set<std::string>{"LOCKED.TXT", "NEW.TXT", "PLAIN.TXT", "SUB", "Sub2"}))
      << "a refused creation makes nothing";
  EXPECT_TRUE(fs::is_empty(folder_ / "SUB"));
}

TEST_F(TextFiles, ExistingNamesMatchInAnyCase) {
  fs::create_directory(folder_ / "Data");
  WriteFile(folder_ / "Data" / "report.txt", "old content");
  for (const char* name : {"DATA\\REPORT.TXT", "data\\NEW.TXT"}) {
    TextFile file;
    Bind(file, View(Dos(name)));
    Create(file, OnFailure::kRecord);
    Write(file, "new", OnFailure::kRecord);
    Close(file, OnFailure::kRecord);
    EXPECT_EQ(TakeIoResult(), 0) << name;
  }
  EXPECT_EQ(Listing(folder_ / "Data"), (std::set<std::string>{"NEW.TXT", "report.txt"}))
      << "the existing file was replaced, the new one named as given";
  EXPECT_EQ(ReadFile(folder_ / "Data" / "report.txt"), "new");
  EXPECT_FALSE(fs::exists(folder_ / "DATA")) << "no second directory";
}

// Of two names that differ only in case, the one spelt exactly as given wins,
// whichever sorts first.
TEST_F(TextFiles, AnExactMatchWinsOverALookAlike) {
  for (const char* directory : {"Bin", "bin", "BIN"}) fs::create_directory(folder_ / directory);
  for (const char* directory : {"bin", "Bin", "BIN"}) {
    const std::string name = Dos(std::string(directory) + "/OUT.TXT");
    TextFile file;
    Bind(file, View(name));
    Create(file, OnFailure::kRecord);
    Write(file, View(directory), OnFailure::kRecord);
    Close(file, OnFailure::kRecord);
    EXPECT_EQ(TakeIoResult(), 0) << directory;
    EXPECT_EQ(ReadFile(folder_ / directory / "OUT.TXT"), directory);
  }
}

// Until Close the name keeps its previous file; then the new one takes its
// place whole, shorter or longer. A symbolic link is replaced itself, and the
// file it points to, or the name a dangling one holds, stays as it was.
TEST_F(TextFiles, TheNewFileAppearsWholeOnClose) {
  WriteFile(folder_ / "OLD.TXT", "a previous file, longer than the new one\r\n");
  WriteFile(folder_ / "TARGET.TXT", "the file a link points to");
  fs::create_symlink(folder_ / "TARGET.TXT", folder_ / "LINK.TXT");
  fs::create_symlink(folder_ / "NOWHERE.TXT", folder_ / "DANGLING.TXT");
  fs::permissions(folder_ / "OLD.TXT", fs::perms::owner_read | fs::perms::owner_write |
                                           fs::perms::owner_exec | fs::perms::group_read);
  // More than a buffer, so that bytes have gone out before the Close.
  const std::string text = std::string(kFileBufferSize, 'n') + "ew\r\n";
  for (const char* name : {"OLD.TXT", "LINK.TXT", "DANGLING.TXT", "FRESH.TXT"}) {
    const auto before = ReadFile(folder_ / name);
    TextFile file;
    Bind(file, View(Dos(name)));
    Create(file, OnFailure::kRecord);
    Write(file, View(text), OnFailure::kRecord);
    EXPECT_EQ(ReadFile(folder_ / name), before) << name << ": nothing shows before Close";
    EXPECT_EQ(fs::exists(fs::symlink_status(folder_ / name)), name != std::string("FRESH.TXT"))
        << name;
    Close(file, OnFailure::kRecord);
    EXPECT_EQ(TakeIoResult(), 0) << name;
    EXPECT_EQ(ReadFile(folder_ / name), text) << name;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder_ / name))) << name;
  }
  EXPECT_EQ(ReadFile(folder_ / "TARGET.TXT"), "the file a link points to");
  EXPECT_FALSE(fs::exists(folder_ / "NOWHERE.TXT"));
  EXPECT_EQ(fs::status(folder_ / "OLD.TXT").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec |
                fs::perms::group_read)
      << "the new file keeps the permissions of the one it replaced";
  EXPECT_EQ(Listing(folder_.Path()), (std::set<std::string>{"DANGLING.TXT", "FRESH.TXT", "LINK.TXT",
                                                            "OLD.TXT", "TARGET.TXT"}))
      << "no temporary file stays behind";
}

// A write past the file-size limit is a full disk (101), in the write that
// empties a full buffer or in the close that empties the rest. Either way the
// temporary file goes, the name keeps its previous file, and the dead file
// takes the operations that follow quietly.
TEST_F(TextFiles, AFailedWriteLeavesThePreviousFile) {
  struct Case {
    const char* name;
    unsigned length;
    bool fails_on_write;  // else on close
  } const cases[] = {
      {"a short text fails when the buffer is emptied on close", 10, false},
      {"a long text fails when the full buffer is emptied", 200, true},
  };
  for (const Case& c : cases) {
    WriteFile(folder_ / "KEEP.TXT", "previous");
    const std::string name = Dos("KEEP.TXT");
    const Case row = c;
    RunOnEmulatedPc({}, [&name, row] {
      LimitFileSize(0);
      TextFile file;
      Bind(file, View(name));
      Create(file, OnFailure::kRecord);
      ASSERT_EQ(TakeIoResult(), 0) << row.name;
      Write(file, View(std::string(row.length, 'x')), OnFailure::kRecord);
      EXPECT_EQ(TakeIoResult(), row.fails_on_write ? 101 : 0) << row.name;
      Write(file, "more", OnFailure::kRecord);
      Close(file, OnFailure::kRecord);
      EXPECT_EQ(TakeIoResult(), row.fails_on_write ? 0 : 101) << row.name;
    });
    EXPECT_EQ(ReadFile(folder_ / "KEEP.TXT"), "previous") << c.name;
    EXPECT_EQ(Listing(folder_.Path()), std::set<std::string>{"KEEP.TXT"}) << c.name;
  }
}

// A run that ends while a file is open, however it ends, leaves no temporary
// file and the previous file in place; one closed before the end is in place.
TEST_F(TextFiles, TheEndOfTheRunAbandonsOpenFiles) {
  enum class End { kHalt, kRunTimeError };
  for (const End end : {End::kHalt, End::kRunTimeError}) {
    WriteFile(folder_ / "OPEN.TXT", "previous");
    fs::remove(folder_ / "DONE.TXT");
    const std::string open_name = Dos("OPEN.TXT");
    const std::string done_name = Dos("DONE.TXT");
    const RunResult run = RunOnEmulatedPc({}, [&open_name, &done_name, end] {
      TextFile done, open;
      Bind(done, View(done_name));
      Create(done, OnFailure::kRecord);
      Write(done, "complete", OnFailure::kRecord);
      Close(done, OnFailure::kRecord);
      Bind(open, View(open_name));
      Create(open, OnFailure::kRecord);
      Write(open, View(std::string(300, 'x')),
            OnFailure::kRecord);  // some of it has reached the disk
      if (end == End::kHalt) Halt(7);
      RunTimeError(42);
    });
    EXPECT_EQ(run.exit_code, end == End::kHalt ? 7 : 42);
    EXPECT_EQ(ReadFile(folder_ / "OPEN.TXT"), "previous");
    EXPECT_EQ(ReadFile(folder_ / "DONE.TXT"), "complete");
    EXPECT_EQ(Listing(folder_.Path()), (std::set<std::string>{"DONE.TXT", "OPEN.TXT"}));
  }
}

// The bytes go to the temporary file beside the name: none while they fit
// the buffer, 128 when the 128th fills it, the rest on Close.
TEST_F(TextFiles, BufferHolds128Bytes) {
  TextFile file;
  Bind(file, View(Dos("BUF.TXT")));
  Create(file, OnFailure::kRecord);
  ASSERT_EQ(TakeIoResult(), 0);
  const std::set<std::string> listing = Listing(folder_.Path());
  ASSERT_EQ(listing.size(), 1u);
  const fs::path temporary = folder_ / *listing.begin();
  EXPECT_NE(*listing.begin(), "BUF.TXT");
  std::string expected(127, 'a');
  Write(file, View(expected), OnFailure::kRecord);
  EXPECT_EQ(fs::file_size(temporary), 0u) << "127 bytes wait in the buffer";
  Write(file, "b", OnFailure::kRecord);
  EXPECT_EQ(fs::file_size(temporary), 128u) << "the 128th byte fills the buffer, which is emptied";
  Write(file, "c", OnFailure::kRecord);
  expected += "bc";
  EXPECT_EQ(fs::file_size(temporary), 128u) << "the 129th byte waits in the emptied buffer";
  WriteLineEnd(file, OnFailure::kRecord);
  expected += "\r\n";
  Close(file, OnFailure::kRecord);
  EXPECT_EQ(TakeIoResult(), 0);
  EXPECT_EQ(ReadFile(folder_ / "BUF.TXT"), expected);
  EXPECT_FALSE(fs::exists(temporary));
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
    Create(file, OnFailure::kRecord);
    EXPECT_EQ(TakeIoResult(), 4);
  });
}

// A kept failure holds back every later operation, on any file, until it is
// taken; LastIoCode keeps the code after the take, until a take finds none.
TEST_F(TextFiles, AKeptCodeHoldsBackLaterOperationsUntilTaken) {
  TextFile refused, held;
  Bind(refused, View(Dos("NOSUCH\\X.TXT")));
  Create(refused, OnFailure::kRecord);
  Bind(held, View(Dos("HELD.TXT")));
  Create(held, OnFailure::kRecord);
  EXPECT_FALSE(held.open) << "a creation while a code is kept does nothing";
  EXPECT_EQ(TakeIoResult(), 3) << "the first failure's code, not overwritten";
  EXPECT_EQ(LastIoCode, 3);
  Create(held, OnFailure::kRecord);
  EXPECT_TRUE(held.open);
  Close(held, OnFailure::kRecord);
  EXPECT_EQ(TakeIoResult(), 0);
  EXPECT_EQ(LastIoCode, 0);
  EXPECT_TRUE(fs::exists(folder_ / "HELD.TXT"));
}

TEST_F(TextFiles, StoppingModeEndsTheRunWithARunTimeError) {
  struct Case {
    const char* name;
    std::string file;
    int code;
  } const cases[] = {
      {"disk full on close", Dos("FULL.TXT"), 101},
      {"missing directory on create", Dos("NOSUCH\\X.TXT"), 3},
  };
  for (const Case& c : cases) {
    const std::string file_name = c.file;
    const RunResult run = RunOnEmulatedPc({}, [file_name] {
      LimitFileSize(0);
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
    EXPECT_TRUE(fs::is_empty(folder_.Path())) << c.name;
  }
}

}  // namespace
}  // namespace tamrik::host
