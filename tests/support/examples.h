// The table of examples in tests/data/examples.tsv: command lines with the
// SET line or the error that each must give. The unit tests, the host
// program tests and the DOSBox suite all run these rows, each as far as it
// can show them.
//
//   for (const Example& example : Examples()) {
//     SCOPED_TRACE(example.name);
//     if (!example.Succeeds()) continue;
//     ... run example.command_tail, expect example.set_line ...
//   }
#pragma once

#include <string>
#include <vector>

namespace tamrik {

struct Example {
  std::string name;
  std::string command_tail;  // the words after the program's name
  int exit_code = 0;         // 0 or 255
  std::string set_line;      // exit code 0: the second line of SETVAR.BAT
  std::string headline;      // exit code 255: the message, as DEBUG.TXT records it
  std::string detail;

  bool Succeeds() const { return exit_code == 0; }
  // The variable that the SET line names, and the value it gives the
  // variable once a batch interpreter has read "%%" as "%".
  std::string Variable() const;
  std::string Value() const;
};

// Every row of the table, in order. A row that does not fit the format, or
// a table that cannot be read, fails the running test.
std::vector<Example> Examples();

}  // namespace tamrik
