// Turns the data text into the value that SETVAR.BAT assigns: strip leading
// zeros, keep a substring, justify to a width; each step works on the result
// of the one before and stores it back into Settings.DataText.
#pragma once

namespace tamrik {

void TransformValue();

}  // namespace tamrik
