// Text-file helpers that the platform suites of every target share.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/text_file.h"
#include "support/text_helpers.h"

namespace tamrik {

// Creates the file, keeping a failure's code, and closes it again; the code
// that the creation gave.
inline std::uint16_t CreateCode(const std::string& dos_name) {
  platform::TextFile file;
  platform::Bind(file, View(dos_name));
  platform::Create(file, platform::OnFailure::kRecord);
  const std::uint16_t code = platform::TakeIoResult();
  if (file.open) {
    platform::Close(file, platform::OnFailure::kRecord);
    EXPECT_EQ(platform::TakeIoResult(), 0);
  }
  return code;
}

}  // namespace tamrik
