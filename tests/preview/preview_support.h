// What the preview tests share: running the built tolva-preview, menu
// descriptions to feed it, and screens written as their non-blank rows.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/dos_text.h"
#include "tests/support/process.h"

namespace tolva::testing {

inline Finished runPreview(const std::filesystem::path& dir, const std::vector<std::string>& args) {
  return runPipedProgram(TOLVA_PREVIEW_BINARY, dir, args);
}

// A description with DOS line ends: the six colours, style and title, then
// per choice its text, command and key.
inline std::string description(std::string_view style, std::string_view title,
                               const std::vector<std::vector<std::string>>& choices,
                               std::vector<std::string> colours = {"white", "black", "yellow", "blue",
                                                                   "bright white", "blue"}) {
  std::vector<std::string> lines = std::move(colours);
  lines.emplace_back(style);
  lines.emplace_back(title);
  for (const auto& choice : choices) lines.insert(lines.end(), choice.begin(), choice.end());
  return dosText(lines);
}

// The --text form of a screen whose rows are blank but for those given.
inline std::string screenText(const std::map<int, std::string>& rows) {
  std::string text;
  for (int row = 0; row < 25; ++row) {
    const auto found = rows.find(row);
    if (found != rows.end()) text += found->second;
    text += '\n';
  }
  return text;
}

}  // namespace tolva::testing
