// A fresh folder under /tmp for one test, removed afterwards with everything
// in it; support/files.h has the helpers that look into it. /tmp
// keeps the DOS form of its paths short, which matters because the program
// falls back to the current directory when its own directory is longer than
// 40 characters.
//
//   const TempFolder folder;
//   WriteFile(folder / "DEBUG.TXT", "an earlier record\r\n");
//   PcConfig config;
//   config.current_folder = folder.Path();  // code on the emulated PC works there
//   ...
//   EXPECT_EQ(ReadFile(folder / "SETVAR.BAT"), "@ECHO OFF\r\nSET X=1\r\n");
//
// The folder never becomes the test process's current directory: several
// may live at once, and a run on the emulated PC or of the built program is
// told where to work.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/files.h"

namespace tamrik {

class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/tamrik-test-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
      ADD_FAILURE() << "cannot make a temporary folder";
      return;
    }
    path_ = pattern;
  }
  ~TempFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    // A read-only file or folder that a test left must not stop the clean-up.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace tamrik
