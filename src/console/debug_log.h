// DEBUG.TXT: one record line per event. The first record of a run starts a
// new file, which replaces DEBUG.TXT whole when the exit procedure closes it
// at the end of the program; until then, and for good when a record cannot
// be written, the previous DEBUG.TXT stays. A line is the label filled to 8
// characters with character 176, character 176, the text and character 176,
// cut to 255 characters.
#pragma once

#include "text/short_text.h"

namespace tamrik {

// The light-shade character that fills and separates the record's pieces.
inline constexpr char kShade = '\xB0';

// Appends one record (label cut to 8, text to 255). A record that cannot be
// written is reported on the screen's last row, with a beep and a key wait,
// and the log of this run is dropped.
void WriteDebugRecord(TextView label, TextView text);
void CloseDebugLog();

}  // namespace tamrik
