// Reshapes the data in place, in a fixed order (zeros, substring, width), so
// a batch file can predict the result from the switches alone. Each stage
// reads what the previous one left in Settings.DataText.
#pragma once

namespace tamrik {

void TransformValue();

}  // namespace tamrik
