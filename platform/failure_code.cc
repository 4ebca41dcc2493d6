/*
 * Turns failure codes into the words for them, from two constant tables that share one linear
 * search. Each public function looks in its own table only, so a code listed in the other one gets
 * the fallback text.
 */
#include "platform/failure_code.h"

#include <array>
#include <utility>

namespace tolva {
namespace {

using Row = std::pair<FailureCode, std::string_view>;

// The array's size is deduced, so a row can be added without changing a count. A code without a
// row here reads "Unprintable error".
constexpr std::array kStandardTexts{
    Row{FailureCode::kOutOfMemory, "Out of memory"},
    Row{FailureCode::kSubscriptOutOfRange, "Subscript out of range"},
    Row{FailureCode::kDeviceTimeout, "Device timeout"},
    Row{FailureCode::kDeviceFault, "Device fault"},
    Row{FailureCode::kOutOfPaper, "Out of paper"},
    Row{FailureCode::kBadFileNameOrNumber, "Bad file name or number"},
    Row{FailureCode::kFileNotFound, "File not found"},
    Row{FailureCode::kFileAlreadyOpen, "File already open"},
    Row{FailureCode::kDeviceIoError, "Device I/O error"},
    Row{FailureCode::kDiskFull, "Disk full"},
    Row{FailureCode::kInputPastEnd, "Input past end of file"},
    Row{FailureCode::kBadFileName, "Bad file name"},
    Row{FailureCode::kTooManyFiles, "Too many files"},
    Row{FailureCode::kDeviceUnavailable, "Device unavailable"},
    Row{FailureCode::kPermissionDenied, "Permission denied"},
    Row{FailureCode::kDiskNotReady, "Disk not ready"},
    Row{FailureCode::kDiskMediaError, "Disk-media error"},
    Row{FailureCode::kPathFileAccessError, "Path/File access error"},
    Row{FailureCode::kPathNotFound, "Path not found"},
};

constexpr std::array kRejectionMessages{
    Row{FailureCode::kTooManyEntries, "Menu has too many entries."},
    Row{FailureCode::kKeyTooLong, "Key field has too many characters."},
    Row{FailureCode::kWrongLineCount, "Incorrect number of lines for proper format"},
    Row{FailureCode::kSameKey, "Same key used for two actions."},
    Row{FailureCode::kUsage, "usage: tolva [description-file]"},
    Row{FailureCode::kBadBorderStyle, "Border style must be in the range 1-4"},
};

// N lets tables of different lengths use the same search. The first matching row wins, so a second
// row for the same code would have no effect. The returned view points at a string literal, which
// lasts as long as the program, so callers may keep it.
template <std::size_t N>
std::string_view lookup(const std::array<Row, N>& rows, FailureCode code,
                        std::string_view fallback) {
  for (const auto& [rowCode, text] : rows) {
    if (rowCode == code) return text;
  }
  return fallback;
}

}  // namespace

std::string_view failureText(FailureCode code) {
  return lookup(kStandardTexts, code, "Unprintable error");
}

std::string_view rejectionMessage(FailureCode code) {
  // The empty fallback marks a code that has no rejection message: kDiskFull gives "" here but
  // "Disk full" from failureText.
  return lookup(kRejectionMessages, code, "");
}

}  // namespace tolva
