// Text files on Windows files, through Win32 under wine: the DOS codes that
// real failures give, and the new file that takes the name whole on Close
// or never.
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "platform/windows/files.h"
#include "support/text_file_codes.h"
#include "support/text_helpers.h"
#include "windows/batch_runner.h"

namespace tamrik::windows_test {
namespace {

using namespace tamrik::platform;

// Each test works in a fresh folder; its operations keep their codes.
class WindowsFiles : public ::testing::Test {
 protected:
  void TearDown() override { TakeIoResult(); }

  std::string Dos(const std::string& relative) const { return folder_.Dos() + "\\" + relative; }

  const WindowsFolder folder_;
};

TEST_F(WindowsFiles, CreateFailuresGiveDosCodes) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> setup;
    std::string file;
    std::uint16_t code;
  } const cases[] = {
      {"a new file", nullptr, "NEW.TXT", 0},
      {"slashes as in a DOS name", [](const fs::path& d) { fs::create_directory(d / "OUT"); },
       "OUT/NEW.TXT", 0},
      {"a missing directory", nullptr, "NOSUCH\\OUT.TXT", 3},
      {"a directory where the file should be",
       [](const fs::path& d) { fs::create_directory(d / "SUB"); }, "SUB", 5},
      {"a read-only file",
       [](const fs::path& d) {
         WriteFile(d / "LOCKED.TXT", "keep");
         MakeReadOnly(d / "LOCKED.TXT");
       },
       "LOCKED.TXT", 5},
      {"a name Windows does not allow", nullptr, "A*B.TXT", 3},
  };
  for (const Case& c : cases) {
    if (c.setup) c.setup(folder_.Path());
    EXPECT_EQ(CreateCode(Dos(c.file)), c.code) << c.name;
  }
  EXPECT_EQ(ReadFile(folder_ / "LOCKED.TXT"), "keep") << "a read-only file is not emptied";
  EXPECT_EQ(Listing(folder_.Path()), (std::set<std::string>{"LOCKED.TXT", "NEW.TXT", "OUT", "SUB"}))
      << "a refused creation makes nothing";
  EXPECT_TRUE(fs::exists(folder_ / "OUT" / "NEW.TXT"));
}

TEST_F(WindowsFiles, TheNewFileTakesTheNameWholeOnClose) {
  WriteFile(folder_ / "SETVAR.BAT", "a longer file from an earlier run\r\n");
  TextFile file;
  Bind(file, View(Dos("SETVAR.BAT")));
  Create(file, OnFailure::kRecord);
  Write(file, View(std::string(200, 'x')), OnFailure::kRecord);
  WriteLineEnd(file, OnFailure::kRecord);
  ASSERT_EQ(TakeIoResult(), 0);
  // A full buffer went out, but only into the temporary file.
  EXPECT_EQ(ReadFile(folder_ / "SETVAR.BAT"), "a longer file from an earlier run\r\n");
  EXPECT_EQ(Listing(folder_.Path()).size(), 2u);
  Close(file, OnFailure::kRecord);
  ASSERT_EQ(TakeIoResult(), 0);
  EXPECT_EQ(ReadFile(folder_ / "SETVAR.BAT"), std::string(200, 'x') + "\r\n");
  EXPECT_EQ(Listing(folder_.Path()), std::set<std::string>{"SETVAR.BAT"});
}

TEST_F(WindowsFiles, AnAbandonedFileLeavesTheNameAsItWas) {
  WriteFile(folder_ / "DEBUG.TXT", "an earlier log\r\n");
  TextFile file;
  Bind(file, View(Dos("DEBUG.TXT")));
  Create(file, OnFailure::kRecord);
  // More than a buffer: part of it has gone out into the temporary file.
  Write(file, View(std::string(kFileBufferSize + 1, 'x')), OnFailure::kRecord);
  ASSERT_EQ(TakeIoResult(), 0);
  ASSERT_EQ(Listing(folder_.Path()).size(), 2u);
  AbandonOpenFiles();
  EXPECT_EQ(ReadFile(folder_ / "DEBUG.TXT"), "an earlier log\r\n");
  EXPECT_EQ(Listing(folder_.Path()), std::set<std::string>{"DEBUG.TXT"});
}

TEST(WindowsErrors, MapOntoTheCodesADosProgramSees) {
  struct Case {
    unsigned long error;
    std::uint16_t code;
  } const cases[] = {
      {ERROR_FILE_NOT_FOUND, 2},       {ERROR_PATH_NOT_FOUND, 3}, {ERROR_TOO_MANY_OPEN_FILES, 4},
      {ERROR_ACCESS_DENIED, 5},        {ERROR_INVALID_HANDLE, 6}, {ERROR_DISK_FULL, 101},
      {ERROR_HANDLE_DISK_FULL, 101},   {ERROR_INVALID_NAME, 3},   {ERROR_BAD_PATHNAME, 3},
      {ERROR_FILENAME_EXCED_RANGE, 3}, {ERROR_INVALID_DRIVE, 3},  {ERROR_DIRECTORY, 3},
      {ERROR_SHARING_VIOLATION, 5},    {ERROR_WRITE_PROTECT, 5},  {ERROR_LOCK_VIOLATION, 5},
  };
  for (const Case& c : cases) EXPECT_EQ(windows::DosErrorCode(c.error), c.code) << c.error;
}

}  // namespace
}  // namespace tamrik::windows_test
