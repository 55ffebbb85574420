// A fresh folder under /tmp for one test, made the current directory while
// the test runs (the program writes SETVAR.BAT and DEBUG.TXT relative to it),
// and removed afterwards with everything in it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tamrik {

class TempFolder {
 public:
  TempFolder() : previous_(std::filesystem::current_path()) {
    char pattern[] = "/tmp/tamrik-test-XXXXXX";
    if (mkdtemp(pattern) == nullptr) ADD_FAILURE() << "cannot make a temporary folder";
    path_ = pattern;
    std::filesystem::current_path(path_);
  }
  ~TempFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  // The whole content of a file in the folder, byte for byte; empty when it is missing.
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }
  void Write(const std::string& name, const std::string& content) const {
    std::ofstream(path_ / name, std::ios::binary) << content;
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

}  // namespace tamrik
