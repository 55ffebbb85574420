// File operations that do not stop the program on an I/O error, and the
// wording of a failed one: a headline "Can not <verb> <file>" and a detail
// that names the error code, the two lines that FatalExit shows.
#pragma once

#include <cstdint>

#include "platform/text_file.h"
#include "text/short_text.h"

namespace tamrik {

/// The I/O result code taken by the last IoSucceeded, or the last code given
/// to FileErrorText, whichever came later; 0 at start-up.
extern std::int16_t LastIoCode;

/// The verbs that a one-letter verb of FileActionText stands for, each after
/// a "/", with a closing "/"; every verb begins with a different letter.
inline constexpr ShortText<60> FileVerbs =
    "/access/build/close/init/make/open/read/seek/use/write to/";

/// Takes the platform's pending I/O result code into LastIoCode; true when it is 0.
bool IoSucceeded();

/// Binds `file` to `name` (cut to 80) and creates it for writing, emptying an
/// existing file, without stopping on an error. On success the file is open;
/// on failure LastIoCode holds the code.
bool CreateTextFile(platform::TextFile& file, TextView name);

/// "Can not " + verb + " " + file, cut to 80 characters. A verb (cut to 12) of
/// fewer than two characters is looked up in FileVerbs by its letter (empty
/// when none matches); the file name (cut to 80) gives way to its name and
/// extension alone when the whole text would pass 76 characters.
ShortText<80> FileActionText(TextView verb, TextView file);

/// The wording of I/O result code `code`, which is first stored in LastIoCode.
ShortText<80> FileErrorText(std::int16_t code);

/// FileErrorText of LastIoCode.
ShortText<80> LastFileErrorText();

}  // namespace tamrik
