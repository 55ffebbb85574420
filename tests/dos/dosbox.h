// Runs DOS programs under DOSBox, headless, from a batch file, and shows the
// test the files they left. DOSBox's own exit status says nothing about the
// programs, so the batch file records what the test needs in files.
//
//   DosBox dos("values");
//   dos.Put("C:\\TOOLS\\TAMRIK.EXE", DosProgram("TAMRIK.EXE"));
//   dos.Run({"C:\\TOOLS\\TAMRIK.EXE /vX", DosBox::SaveErrorLevel("C:\\EL.TXT")});
//   EXPECT_EQ(dos.ErrorLevel("C:\\EL.TXT"), 0);
//   EXPECT_EQ(dos.Read("C:\\TOOLS\\SETVAR.BAT"), "@ECHO OFF\r\nSET X=X\r\n");
//
// Drives C: and D: are folders that DOS can write; E: is a folder mounted as
// a CD-ROM drive, which DOS cannot write. Each DosBox starts from empty
// folders of its own. DOSBox runs as a VGA PC with a mouse driver, in video
// mode 3 with 25 rows.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tamrik::dos_test {

// The bytes of a DOS program of the build (TAMRIK.EXE, PROBE.EXE).
std::string DosProgram(const std::string& name);

class DosBox;

// The usual scene of a screen or keyboard test: TAMRIK.EXE in C:\TOOLS,
// PROBE.EXE in C:\ and an empty C:\OUT for what the batch file records.
void PutTamrikAndProbe(DosBox& dos);

class DosBox {
 public:
  explicit DosBox(const std::string& name);

  // Writes a file before the run; its folders are made as needed.
  void Put(const std::string& dos_path, const std::string& bytes);
  void MakeDirectory(const std::string& dos_path);

  // Emulates the given processor of DOSBox's (cputype: "386", "486_slow",
  // ...) with its plain interpreting core, in place of the fastest there is.
  void UseCpu(const std::string& cputype) { cputype_ = cputype; }

  // Runs the lines as a batch file with echo off, from C:\ as current
  // directory, and waits for DOSBox to end. The test fails when the batch
  // file did not run to its end.
  void Run(const std::vector<std::string>& lines);

  // A file's bytes after the run, or nothing when it does not exist.
  std::optional<std::string> Read(const std::string& dos_path) const;
  bool Exists(const std::string& dos_path) const { return Read(dos_path).has_value(); }

  // A batch line that writes the ERRORLEVEL of the program that ran last, in
  // three digits, into a file; ErrorLevel reads it back (-1 when missing).
  static std::string SaveErrorLevel(const std::string& dos_path);
  int ErrorLevel(const std::string& dos_path) const;

  // The host file behind a DOS path, for what DOS cannot set up itself (a
  // read-only file on a writable drive).
  std::filesystem::path HostPath(const std::string& dos_path) const;

 private:
  std::filesystem::path root_;
  std::string cputype_;
};

}  // namespace tamrik::dos_test
