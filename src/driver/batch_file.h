// SETVAR.BAT: two lines, "@ECHO OFF" and the SET line that gives the variable
// its value, written where the /b switch says (by default beside the program).
#pragma once

#include "text/short_text.h"

namespace tamrik {

// The file's name wherever it is placed; the help screen spells it out in
// its own sentences.
inline constexpr TextView kBatchFileName = "SETVAR.BAT";

// Writes SETVAR.BAT from Settings. A path longer than a file name may be, a
// variable name holding "=", a SET line that a batch interpreter would read
// as more than an assignment, or a file that cannot be created ends the run
// through FatalExit before anything is written; a failed write or close ends
// it with a run-time error. Either way an existing SETVAR.BAT stays as it was.
void WriteBatchFile();

// The SET line that gives `name` the value `value`: "SET " + name + "=" +
// value, in quotes where the target's batch interpreter wants them
// (platform/batch_language.h), with every "%" doubled so that the interpreter
// reads it as itself and not as the start of a variable.
//
// Where the caller may have cmd.exe's delayed expansion on, a name or value
// holding "!" loses it, and "^" too, on a line that holds a "!". Such a line
// tests the mode ("!!" reads as nothing with it on) and then runs the SET that
// this mode reads exactly, the one with "^" and "!" escaped by "^" or the
// plain one:
//   IF "!!"=="" (SET "X=Hello^!") ELSE SET "X=Hello!"
// Without "!" the plain SET reads the same in both modes and stands alone.
struct SetLine {
  Text delayed;  // the SET for delayed expansion on; empty when `plain` serves both
  Text plain;
};
SetLine ComposeSetLine(TextView name, TextView value);

}  // namespace tamrik
