// The Windows program: starts the platform on the console and hands over to
// the program's entry, which ends the process itself.
#include "platform/entry.h"
#include "platform/windows/start.h"

int main() {
  tamrik::windows::StartWindows();
  tamrik::ProgramEntry();
}
