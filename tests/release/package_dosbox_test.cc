// The FreeDOS package as a DOS user gets it: TAMRIK.ZIP unpacked into the
// FreeDOS directory C:\FDOS (so the program is C:\FDOS\BIN\TAMRIK.EXE, found
// through the PATH), then run from batch files under DOSBox, which CALL the
// SETVAR.BAT that it wrote.
#include <gtest/gtest.h>

#include <string>

#include "dos/dosbox.h"
#include "support/shell.h"
#include "support/written_files.h"

namespace tamrik::release_test {
namespace {

using dos_test::DosBox;

const std::string kPackage = RELEASE_DIST_DIR "/TAMRIK.ZIP";

// Unpacks every file of the package under `dos_folder`, as the package tools
// install it under %DOSDIR%.
void InstallPackage(DosBox& dos, const std::string& dos_folder) {
  const ShellResult list = Shell("unzip -Z1 " + Quoted(kPackage));
  ASSERT_EQ(list.status, 0) << list.output;
  int files = 0;
  for (const std::string& name : Lines(list.output)) {
    if (name.empty() || name.back() == '/') continue;
    const ShellResult file = Shell("unzip -p " + Quoted(kPackage) + " " + Quoted(name));
    ASSERT_EQ(file.status, 0) << name;
    std::string dos_name = name;
    for (char& c : dos_name) {
      if (c == '/') c = '\\';
    }
    dos.Put(dos_folder + "\\" + dos_name, file.output);
    ++files;
  }
  ASSERT_GT(files, 0) << "the package holds no files";
}

TEST(FreeDosPackageOnDos, InstalledProgramSetsVariablesThroughCall) {
  DosBox dos("package");
  ASSERT_NO_FATAL_FAILURE(InstallPackage(dos, "C:\\FDOS"));
  dos.MakeDirectory("C:\\WORK");
  dos.Run({
      "SET DOSDIR=C:\\FDOS",
      "SET PATH=C:\\FDOS\\BIN",
      "CD \\WORK",
      // Without /b, SETVAR.BAT goes beside the program, in %DOSDIR%\BIN.
      "TAMRIK /v000345 /nMYVAR /c$ /sL /i5",
      DosBox::SaveErrorLevel("C:\\E1.TXT"),
      "CALL %DOSDIR%\\BIN\\SETVAR.BAT",
      "ECHO [%MYVAR%]>C:\\V1.TXT",
      // The README's example: into the current directory with /b@.
      "TAMRIK /v0042 /nACCOUNT /zY /jR /o8 /c0 /b@",
      DosBox::SaveErrorLevel("C:\\E2.TXT"),
      "CALL SETVAR.BAT",
      "ECHO [%ACCOUNT%]>C:\\V2.TXT",
      // The help screen, and a bad value with its DEBUG.TXT beside the program.
      "TAMRIK /?",
      DosBox::SaveErrorLevel("C:\\E3.TXT"),
      "TAMRIK /v1 /jX",
      DosBox::SaveErrorLevel("C:\\E4.TXT"),
  });
  EXPECT_EQ(dos.ErrorLevel("C:\\E1.TXT"), 0);
  EXPECT_EQ(dos.Read("C:\\FDOS\\BIN\\SETVAR.BAT"), "@ECHO OFF\r\nSET MYVAR=00034\r\n");
  EXPECT_EQ(dos.Read("C:\\V1.TXT"), "[00034]\r\n");
  EXPECT_EQ(dos.ErrorLevel("C:\\E2.TXT"), 0);
  EXPECT_EQ(dos.Read("C:\\V2.TXT"), "[00000042]\r\n");
  EXPECT_EQ(dos.ErrorLevel("C:\\E3.TXT"), 255);
  EXPECT_EQ(dos.ErrorLevel("C:\\E4.TXT"), 255);
  EXPECT_EQ(dos.Read("C:\\FDOS\\BIN\\DEBUG.TXT"),
            CrashRecord("Invalid /J value", "Must be one of the following:  NLR"));
}

}  // namespace
}  // namespace tamrik::release_test
