// The numbered failure codes of a run and their console texts.
#pragma once

#include <cstdint>
#include <string_view>

namespace tolva {

// Every way a run can fail. The standard codes keep the numbers users know
// from the DOS run-time; 53 and 100-105 are the program's own.
enum class FailureCode : std::uint8_t {
  kNone = 0,
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,
  kDeviceTimeout = 24,
  kDeviceFault = 25,
  kOutOfPaper = 27,
  kBadFileNameOrNumber = 52,
  kFileNotFound = 53,
  kFileAlreadyOpen = 55,
  kDeviceIoError = 57,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
  kTooManyEntries = 100,
  kKeyTooLong = 101,
  kWrongLineCount = 102,
  kSameKey = 103,
  kUsage = 104,
  kBadBorderStyle = 105,
};

// The number shown for a code.
constexpr int codeNumber(FailureCode code) { return static_cast<int>(code); }

// True for 100-105: rejections that print their own message and stop.
constexpr bool isRejection(FailureCode code) {
  return codeNumber(code) >= 100 && codeNumber(code) <= 105;
}

// The standard text of a code for the report line; "Unprintable error" for a
// code that has none (the rejections among them).
std::string_view failureText(FailureCode code);

// The message of a rejection (100-105); empty for every other code.
std::string_view rejectionMessage(FailureCode code);

}  // namespace tolva
