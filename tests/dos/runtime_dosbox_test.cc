// The DOS runtime's own start-up under DOSBox, through PROBE.EXE, for what
// TAMRIK.EXE's runs do not show: the split of the command tail, the program's
// path, the environment lookup, the video mode and attribute found at
// start-up, the bss and static constructors, and Ctrl-Break.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dosbox.h"

namespace tamrik::dos_test {
namespace {

TEST(RuntimeOnDos, StartUp) {
  struct Row {
    const char* name;
    std::vector<std::string> prepare;  // PROBE commands before PROBE INFO
    std::string parameters;            // after PROBE INFO <file>
    std::string info;                  // mode, attribute, count, parameters, variable
  };
  const std::vector<Row> rows = {
      // Blanks and tabs separate parameters, nothing quotes; the environment
      // lookup upper-cases the name; DOSBox's PATH is Z:\.
      {"command line and environment",
       {},
       " one\ttwo  /x:\"y z\" path",
       "3\r\n7\r\n7\r\nC:\\BIN\\PROBE.EXE\r\nINFO\r\nC:\\OUT\\I0.TXT\r\none\r\ntwo\r\n/x:\"y\r\n"
       "z\"\r\npath\r\nZ:\\\r\n"},
      {"a graphics mode becomes mode 3",
       {"MODE 0013"},
       " NOSUCH",
       "3\r\n7\r\n3\r\nC:\\BIN\\PROBE.EXE\r\nINFO\r\nC:\\OUT\\I1.TXT\r\nNOSUCH\r\n\r\n"},
      {"50 rows",
       {"MODE 1112"},
       "",
       "259\r\n7\r\n2\r\nC:\\BIN\\PROBE.EXE\r\nINFO\r\nC:\\OUT\\I2.TXT\r\n\r\n"},
      {"monochrome",
       {"MODE 0007"},
       "",
       "7\r\n7\r\n2\r\nC:\\BIN\\PROBE.EXE\r\nINFO\r\nC:\\OUT\\I3.TXT\r\n\r\n"},
      {"the attribute under the cursor, without blink",
       {"ATTR 9E"},
       "",
       "3\r\n30\r\n2\r\nC:\\BIN\\PROBE.EXE\r\nINFO\r\nC:\\OUT\\I4.TXT\r\n\r\n"},
  };
  DosBox dos("runtime");
  dos.Put("C:\\BIN\\PROBE.EXE", DosProgram("PROBE.EXE"));
  dos.MakeDirectory("C:\\OUT");
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    lines.push_back("C:\\BIN\\PROBE.EXE MODE 0003");
    for (const std::string& command : rows[i].prepare)
      lines.push_back("C:\\BIN\\PROBE.EXE " + command);
    lines.push_back("C:\\BIN\\PROBE.EXE INFO C:\\OUT\\I" + std::to_string(i) + ".TXT" +
                    rows[i].parameters);
  }
  lines.push_back("C:\\BIN\\PROBE.EXE MODE 0003");
  for (const char* key : {"BREAK", "CTRLC"}) {
    lines.push_back(std::string("C:\\BIN\\PROBE.EXE ") + key);
    lines.push_back(DosBox::SaveErrorLevel(std::string("C:\\OUT\\") + key + ".TXT"));
    // The key must be used up: the next program's output goes on.
    lines.push_back("C:\\BIN\\PROBE.EXE WRITE after");
    lines.push_back(DosBox::SaveErrorLevel(std::string("C:\\OUT\\A") + key + ".EL"));
  }
  lines.push_back("C:\\BIN\\PROBE.EXE STATICS C:\\OUT\\STATICS1.TXT");
  lines.push_back("C:\\BIN\\PROBE.EXE STATICS C:\\OUT\\STATICS2.TXT");
  dos.Run(lines);
  // DOS does not clear memory: the start-up code zeroes the bss, over what
  // the first run left there, and runs the static constructors.
  EXPECT_EQ(dos.Read("C:\\OUT\\STATICS2.TXT"), "0 640\r\n");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(dos.Read("C:\\OUT\\I" + std::to_string(i) + ".TXT"), rows[i].info);
  }
  // Ctrl-Break or Ctrl-C pressed before a console write ends the program
  // with 255, and is used up by it.
  for (const char* key : {"BREAK", "CTRLC"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(dos.ErrorLevel(std::string("C:\\OUT\\") + key + ".TXT"), 255);
    EXPECT_EQ(dos.ErrorLevel(std::string("C:\\OUT\\A") + key + ".EL"), 0);
  }
}

}  // namespace
}  // namespace tamrik::dos_test
