// The I/O result codes that file operations give, numbered as DOS numbers
// them so that every target reports the same failure the same way; 0 is
// success. The first few are DOS's own error codes, the rest the run-time's.
#pragma once

#include <cstdint>

namespace tamrik::platform {

inline constexpr std::uint16_t kFileNotFound = 2;
inline constexpr std::uint16_t kPathNotFound = 3;
inline constexpr std::uint16_t kTooManyOpenFiles = 4;
inline constexpr std::uint16_t kAccessDenied = 5;
inline constexpr std::uint16_t kInvalidHandle = 6;
inline constexpr std::uint16_t kInsufficientMemory = 8;
inline constexpr std::uint16_t kReadPastEnd = 100;
inline constexpr std::uint16_t kDiskFull = 101;
inline constexpr std::uint16_t kFileNotAssigned = 102;
inline constexpr std::uint16_t kFileNotOpen = 103;
inline constexpr std::uint16_t kFileNotOpenForInput = 104;
inline constexpr std::uint16_t kFileNotOpenForOutput = 105;
inline constexpr std::uint16_t kDeviceNotReady = 160;

}  // namespace tamrik::platform
