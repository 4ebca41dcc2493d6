/*
 * Collects warnings without repeats, filters and sorts the list, and turns single warnings into
 * text lines. Both forms of addWarning end in the one that compares, so repeats are dropped
 * whichever is called.
 */
#include "preview/batch/warning.h"

#include <algorithm>

namespace tolva::preview {

void addWarning(std::vector<Warning>& warnings, Warning warning) {
  // Only line and text count: a second warning that differs in code, column or severity alone is
  // dropped.
  const auto same = [&](const Warning& other) { return other.line == warning.line && other.text == warning.text; };
  if (std::find_if(warnings.begin(), warnings.end(), same) != warnings.end()) return;
  warnings.push_back(std::move(warning));
}

void addWarning(std::vector<Warning>& warnings, int line, WarningCode code, std::string text, WarningAbout about) {
  Warning warning{line, std::move(text), std::move(about)};
  warning.code = code;
  addWarning(warnings, std::move(warning));
}

Warning programNote(std::string text) {
  Warning note;
  note.text = std::move(text);
  note.severity = Severity::kNote;
  return note;
}

std::size_t placeOfWord(std::string_view line, std::string_view word) {
  if (word.empty()) return std::string_view::npos;
  const auto apart = [](char c) { return c == ' ' || c == '\t' || c == '^' || c == '|'; };
  // For "black" in "blackish black" the match at 0 fails because "i" follows it; the search goes
  // on from 1 and returns 9.
  for (std::size_t at = line.find(word); at != std::string_view::npos; at = line.find(word, at + 1)) {
    const bool before = at == 0 || apart(line[at - 1]);
    const bool after = at + word.size() == line.size() || apart(line[at + word.size()]);
    if (before && after) return at;
  }
  return line.find(word);
}

std::vector<Warning> withoutAllowed(std::vector<Warning> warnings, const std::vector<WarningCode>& allowed) {
  std::erase_if(warnings, [&](const Warning& warning) {
    return std::find(allowed.begin(), allowed.end(), warning.code) != allowed.end();
  });
  return warnings;
}

std::vector<Warning> sortedByLine(std::vector<Warning> warnings) {
  // A stable sort keeps a note behind the warning it belongs to when both have the same line.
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
    // The column goes inside this test because a column without a line would mislead an editor.
    place = ":" + std::to_string(warning.line);
    if (warning.column > 0) place += ":" + std::to_string(warning.column);
  }
  // Indexed by the value of Severity, so the order here must follow that enum.
  static constexpr std::string_view kSeverity[] = {": warning: ", ": error: ", ": note: "};
  std::string text = std::string(file) + place + std::string(kSeverity[static_cast<int>(warning.severity)]) + warning.text;
  if (warning.code != WarningCode::kNone) text += " [" + std::string(warningCodeName(warning.code)) + "]";
  return text;
}

}  // namespace tolva::preview
