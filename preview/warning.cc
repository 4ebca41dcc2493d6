/*
 * Gathers warnings without repeats, puts them in line order and spells one out.
 */
#include "preview/warning.h"

#include <algorithm>

namespace tolva::preview {

void addWarning(std::vector<Warning>& warnings, int line, std::string text) {
  Warning warning{line, std::move(text)};
  // Equal means the same line and the same text, so a text repeated at another line is added.
  if (std::find(warnings.begin(), warnings.end(), warning) != warnings.end()) return;
  warnings.push_back(std::move(warning));
}

std::vector<Warning> sortedByLine(std::vector<Warning> warnings) {
  // Stable, because a plain sort could swap warnings of one line.
  std::stable_sort(warnings.begin(), warnings.end(),
                   [](const Warning& a, const Warning& b) { return a.line < b.line; });
  return warnings;
}

std::string warningLine(const Warning& warning) {
  return "line " + std::to_string(warning.line) + ": " + warning.text;
}

}  // namespace tolva::preview
