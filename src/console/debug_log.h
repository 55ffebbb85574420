// DEBUG.TXT: one record line per event, created (or emptied) by the first
// record of a run, flushed after every record and closed at the end of the
// program. A line is the label filled to 8 characters with character 176,
// character 176, the text and character 176, cut to 255 characters.
#pragma once

#include "text/short_text.h"

namespace tamrik {

// The light-shade character that fills and separates the record's pieces.
inline constexpr char kShade = '\xB0';

// Appends one record (label cut to 8, text to 255). A record that cannot be
// written is reported on the screen's last row, with a beep and a key wait.
void WriteDebugRecord(TextView label, TextView text);
void CloseDebugLog();

}  // namespace tamrik
