#include "dosbox.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "support/batch_lines.h"
#include "support/files.h"

namespace tamrik::dos_test {

namespace {

namespace fs = std::filesystem;

// DOSBox runs programs fast with cycles=max; a batch file that hangs is
// stopped after this many seconds.
constexpr int kTimeoutSeconds = 120;

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// DOSBox has no %ERRORLEVEL%, and "IF ERRORLEVEL n" means "at least n" with n
// taken modulo 256, so the code is found one decimal digit at a time,
// without ever testing a number above 255.
std::string ErrorLevelBatch() {
  std::ostringstream batch;
  batch << "@ECHO OFF\r\nSET H=0\r\n";
  for (int h = 1; h <= 2; ++h) batch << "IF ERRORLEVEL " << h << "00 SET H=" << h << "\r\n";
  batch << "SET T=0\r\n";
  for (int t = 1; t <= 9; ++t) {
    if (t == 6) batch << "IF %H%==2 GOTO TENS\r\n";
    batch << "IF ERRORLEVEL %H%" << t << "0 SET T=" << t << "\r\n";
  }
  batch << ":TENS\r\nSET U=0\r\n";
  for (int u = 1; u <= 9; ++u) {
    if (u == 6) batch << "IF %H%%T%==25 GOTO UNITS\r\n";
    batch << "IF ERRORLEVEL %H%%T%" << u << " SET U=" << u << "\r\n";
  }
  batch << ":UNITS\r\nECHO %H%%T%%U%>%1\r\nSET H=\r\nSET T=\r\nSET U=\r\n";
  return batch.str();
}

}  // namespace

std::string DosProgram(const std::string& name) {
  const fs::path path = fs::path(TAMRIK_DOS_DIR) / name;
  EXPECT_TRUE(fs::exists(path)) << path << " has not been built";
  return ReadFile(path).value_or("");
}

void PutTamrikAndProbe(DosBox& dos) {
  dos.Put("C:\\TOOLS\\TAMRIK.EXE", DosProgram("TAMRIK.EXE"));
  dos.Put("C:\\PROBE.EXE", DosProgram("PROBE.EXE"));
  dos.MakeDirectory("C:\\OUT");
}

DosBox::DosBox(const std::string& name) : root_(fs::current_path() / "dosbox" / name) {
  fs::remove_all(root_);
  for (const char* drive : {"C", "D", "E", "HOME"}) fs::create_directories(root_ / drive);
  WriteFile(root_ / "C" / "ELSAVE.BAT", ErrorLevelBatch());
}

fs::path DosBox::HostPath(const std::string& dos_path) const {
  // "C:\TOOLS\TAMRIK.EXE" -> <root>/C/TOOLS/TAMRIK.EXE; DOS makes every name
  // it creates upper case, and so does the test.
  fs::path path = root_ / std::string(1, static_cast<char>(std::toupper(dos_path.at(0))));
  std::istringstream parts(Upper(dos_path.substr(2)));
  for (std::string part; std::getline(parts, part, '\\');) {
    if (!part.empty()) path /= part;
  }
  return path;
}

void DosBox::Put(const std::string& dos_path, const std::string& bytes) {
  WriteFile(HostPath(dos_path), bytes);
}

void DosBox::MakeDirectory(const std::string& dos_path) {
  fs::create_directories(HostPath(dos_path));
}

void DosBox::Run(const std::vector<std::string>& lines) {
  ASSERT_TRUE(std::string(DOSBOX_EXECUTABLE).find('/') != std::string::npos)
      << "dosbox was not found when the build was configured; install it (test.sh does)";
  std::string batch = "@ECHO OFF\r\n";
  for (const std::string& line : lines) batch += line + "\r\n";
  batch += "ECHO done>C:\\DONE.TXT\r\n";
  WriteFile(root_ / "C" / "RUN.BAT", batch);

  std::ostringstream config;
  config << "[sdl]\noutput=surface\n"
         << "[dosbox]\nmachine=svga_s3\nmemsize=4\n"
         << "[cpu]\ncycles=max\n"
         << (cputype_.empty() ? "" : "core=normal\ncputype=" + cputype_ + "\n")
         << "[mixer]\nnosound=true\n"
         << "[autoexec]\n"
         << "mount c \"" << (root_ / "C").string() << "\"\n"
         << "mount d \"" << (root_ / "D").string() << "\"\n"
         << "mount e \"" << (root_ / "E").string() << "\" -t cdrom\n"
         << "c:\ncall RUN.BAT\nexit\n";
  WriteFile(root_ / "dosbox.conf", config.str());

  // DOSBox keeps its own settings under $HOME; each run gets a fresh one.
  const std::string command = "HOME='" + (root_ / "HOME").string() +
                              "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout " +
                              std::to_string(kTimeoutSeconds) + " '" + DOSBOX_EXECUTABLE +
                              "' -conf '" + (root_ / "dosbox.conf").string() + "' >'" +
                              (root_ / "dosbox.log").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(Exists("C:\\DONE.TXT"))
      << "the batch file did not run to its end (status " << status << "); DOSBox said:\n"
      << ReadFile(root_ / "dosbox.log").value_or("");
}

std::optional<std::string> DosBox::Read(const std::string& dos_path) const {
  const fs::path path = HostPath(dos_path);
  if (!fs::is_regular_file(path)) return std::nullopt;
  return ReadFile(path);
}

std::string DosBox::SaveErrorLevel(const std::string& dos_path) {
  return "CALL C:\\ELSAVE.BAT " + dos_path;
}

int DosBox::ErrorLevel(const std::string& dos_path) const {
  return SavedErrorLevel(Read(dos_path));
}

}  // namespace tamrik::dos_test
