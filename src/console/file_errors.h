// Creating a file without the platform ending the run when that fails, and
// the words for a failure: what could not be done to which file, and why.
// The two texts become FatalExit's headline and detail.
#pragma once

#include <cstdint>

#include "platform/text_file.h"
#include "text/short_text.h"

namespace tamrik {

/// The most recent I/O result that was looked at, by IoSucceeded or by
/// FileErrorText; 0 until then. The platform's one record of it.
using platform::LastIoCode;

/// Callers name a verb by its first letter ("m" for make); no two verbs here
/// share one.
inline constexpr TextView FileVerbs = "/access/build/close/init/make/open/read/seek/use/write to/";

/// Takes the platform's kept result into LastIoCode; true for success.
bool IoSucceeded();

/// Opens `name` as a new, empty file for writing. Returns false instead of
/// ending the run when that fails, with the reason in LastIoCode.
bool CreateTextFile(platform::TextFile& file, TextView name);

/// The headline of a file failure, such as "Can not make C:\TOOLS\SETVAR.BAT".
/// A one-letter verb stands for the verb of FileVerbs that starts with it. A
/// path that would make the line too long for the bar is shortened to the
/// file's own name, which is what the user most needs to see.
ShortText<80> FileActionText(TextView verb, TextView file);

/// Why an operation failed, in words; the code also becomes LastIoCode.
ShortText<80> FileErrorText(std::int16_t code);

/// The words for the failure that was looked at last.
ShortText<80> LastFileErrorText();

}  // namespace tamrik
