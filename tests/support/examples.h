// The tables of examples: tests/data/examples.tsv, command lines with the
// SET line or the error that each must give, and tests/data/doc_examples.tsv,
// the program's lines in the documents with what the documents promise. The
// unit tests, the host program tests, the DOSBox suite and the cmd.exe suite
// all run these rows, each as far as it can show them.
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
  // Whether the tail sends SETVAR.BAT to a place of its own: a /b switch
  // other than the word "/b@", which a suite that runs in the program's
  // folder or with /b@ of its own can run as it stands.
  bool NamesAPlace() const;
  // The variable that the SET line names, and the value it gives the
  // variable once a batch interpreter has read "%%" as "%".
  std::string Variable() const;
  std::string Value() const;
};

// A line of a document that runs the program, and what it promises.
struct DocumentExample {
  std::string line;  // as the document holds it, "TAMRIK /v%1 ..."
  Example example;   // the run, %1 replaced by the row's parameter
};

// Every row of both tables, in order, the documents' lines last. A row that
// does not fit the format, or a table that cannot be read, fails the running
// test.
std::vector<Example> Examples();
// The rows of the documents' table alone.
std::vector<DocumentExample> DocumentExamples();

}  // namespace tamrik
