// The SET line for cmd.exe. Between quotes, SET "NAME=value" carries & | < >
// ^ ( ) as they are, also when the caller CALLs SETVAR.BAT inside an IF or
// FOR block, and keeps blanks at either end and = ; , in the value. A quote
// inside would end the quoting early and let every special after it act, so
// it is refused. A caller with delayed expansion on would read "!" and "^"
// once more; the writer gives such a line a second form for that mode.
#include "platform/batch_language.h"

namespace tamrik::platform {

constinit const SetLineForm kSetLineForm = {
    true, true, "\"", "cmd.exe cannot carry a quote inside SET \"NAME=value\""};

}  // namespace tamrik::platform
