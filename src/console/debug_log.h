// DEBUG.TXT: one record line per event. A record is written to a new file
// that replaces DEBUG.TXT whole as soon as the record is complete; when it
// cannot be written the previous DEBUG.TXT stays. A line is the label filled to 8
// characters with character 176, character 176, the text and character 176,
// cut to 255 characters.
#pragma once

#include "text/short_text.h"

namespace tamrik {

// The light-shade character that fills and separates the record's pieces.
inline constexpr char kShade = '\xB0';

// Writes one record (label cut to 8, text to 255) and puts the file in
// place. A record that cannot be written is reported on the screen's last
// row, with a beep and a key wait, and the run then ends with the run-time
// error of the failure, whichever step met it; a log that cannot be made
// ends it at once.
void WriteDebugRecord(TextView label, TextView text);
void CloseDebugLog();

}  // namespace tamrik
