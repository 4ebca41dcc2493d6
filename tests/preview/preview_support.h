// What the preview tests share: running the built tolva-preview, menu
// descriptions to feed it, and screens written as their non-blank rows.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/process.h"

namespace tolva::testing {

inline Finished runPreview(const std::filesystem::path& dir, const std::vector<std::string>& args) {
  return runPipedProgram(TOLVA_PREVIEW_BINARY, dir, args);
}

// A description with DOS line ends: the six colours, style and title, then
// per choice its text, command and key.
inline std::string description(std::string_view style, std::string_view title,
                               const std::vector<std::vector<std::string>>& choices,
                               std::string_view colours = "white\nblack\nyellow\nblue\nbright white\nblue\n") {
  std::string text;
  for (const char byte : colours) text += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
  text += std::string(style) + "\r\n" + std::string(title) + "\r\n";
  for (const auto& choice : choices) {
    for (const std::string& line : choice) text += line + "\r\n";
  }
  return text;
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
