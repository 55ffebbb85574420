// The host program: starts the platform on the real terminal and hands over
// to the program's entry, which ends the process itself.
#include "platform/entry.h"
#include "platform/host/start.h"

int main(int argc, char** argv) {
  tamrik::host::StartHost(argc, argv);
  tamrik::ProgramEntry();
}
