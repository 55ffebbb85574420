// The SET line of the DOS shell, for the DOS program and the host program,
// whose SETVAR.BAT is the same file.
#include "platform/batch_language.h"

namespace tamrik::platform {

constinit const SetLineForm kSetLineForm = {false, false, "<>|",
                                            "Must not hold any of the following:  <>|"};

}  // namespace tamrik::platform
