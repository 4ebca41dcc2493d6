#include "preview/batch/warning_code.h"

namespace tolva::preview {
namespace {

constexpr WarningCodeRow kRows[] = {
    {WarningCode::kLineEnds, "line-ends"},
    {WarningCode::kLineCount, "line-count"},
    {WarningCode::kTooManyChoices, "too-many-choices"},
    {WarningCode::kNoChoice, "no-choice"},
    {WarningCode::kKeyTooLong, "key-too-long"},
    {WarningCode::kBorderStyle, "border-style"},
    {WarningCode::kSameKey, "same-key"},
    {WarningCode::kDosName, "dos-name"},
    {WarningCode::kDriveLetter, "drive-letter"},
    {WarningCode::kBlankInName, "blank-in-name"},
    {WarningCode::kEmptyTitle, "empty-title"},
    {WarningCode::kEmptyCommand, "empty-command"},
    {WarningCode::kEmptyChoice, "empty-choice"},
    {WarningCode::kInvisibleText, "invisible-text"},
    {WarningCode::kTabInText, "tab-in-text"},
    {WarningCode::kNotFromTolva, "not-from-tolva"},
    {WarningCode::kNotAsTolvaWrites, "not-as-tolva-writes"},
    {WarningCode::kAddedLine, "added-line"},
    {WarningCode::kMissingLine, "missing-line"},
    {WarningCode::kChangedText, "changed-text"},
    {WarningCode::kNotCarriedOver, "not-carried-over"},
};

}  // namespace

std::span<const WarningCodeRow> warningCodes() { return kRows; }

std::string_view warningCodeName(WarningCode code) {
  for (const WarningCodeRow& row : kRows) {
    if (row.code == code) return row.name;
  }
  return {};
}

std::optional<WarningCode> warningCodeNamed(std::string_view name) {
  for (const WarningCodeRow& row : kRows) {
    if (row.name == name) return row.code;
  }
  return std::nullopt;
}

}  // namespace tolva::preview
