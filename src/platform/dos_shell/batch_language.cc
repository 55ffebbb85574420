// The SET line of the DOS shell, which reads SETVAR.BAT for both the DOS
// program and the host program: their files are the same. (cmd.exe's is in
// windows/.)
#include "platform/batch_language.h"

namespace tamrik::platform {

constinit const SetLineForm kSetLineForm = {false, false, "<>|",
                                            "Must not hold any of the following:  <>|"};

}  // namespace tamrik::platform
