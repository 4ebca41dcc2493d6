#include "preview/batch/warning.h"

#include <algorithm>

namespace tolva::preview {

void addWarning(std::vector<Warning>& warnings, Warning warning) {
  const auto same = [&](const Warning& other) { return other.line == warning.line && other.text == warning.text; };
  if (std::find_if(warnings.begin(), warnings.end(), same) != warnings.end()) return;
  warnings.push_back(std::move(warning));
}

void addWarning(std::vector<Warning>& warnings, int line, std::string text, WarningAbout about) {
  addWarning(warnings, Warning{line, std::move(text), std::move(about)});
}

std::vector<Warning> sortedByLine(std::vector<Warning> warnings) {
  std::stable_sort(warnings.begin(), warnings.end(),
                   [](const Warning& a, const Warning& b) { return a.line < b.line; });
  return warnings;
}

std::string warningLine(const Warning& warning) {
  return "line " + std::to_string(warning.line) + ": " + warning.text;
}

std::string warningLineOf(std::string_view file, const Warning& warning) {
  std::string place;
  if (warning.line > 0) {
    place = ":" + std::to_string(warning.line);
    if (warning.column > 0) place += ":" + std::to_string(warning.column);
  }
  static constexpr std::string_view kSeverity[] = {": warning: ", ": error: ", ": note: "};
  std::string text = std::string(file) + place + std::string(kSeverity[static_cast<int>(warning.severity)]) + warning.text;
  if (warning.code != WarningCode::kNone) text += " [" + std::string(warningCodeName(warning.code)) + "]";
  return text;
}

}  // namespace tolva::preview
