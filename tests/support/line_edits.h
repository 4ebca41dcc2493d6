// A text's lines edited as a test edits a description by hand: a line taken
// out, put in, or replaced. Lines are counted from 1, as an editor does.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace tolva::testing {

// The lines without line number `line`.
inline std::vector<std::string> without(std::vector<std::string> lines, std::size_t line) {
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line - 1));
  return lines;
}

// The lines with `text` put in as line number `line` (one past the last
// appends it).
inline std::vector<std::string> with(std::vector<std::string> lines, std::size_t line, std::string text) {
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(line - 1), std::move(text));
  return lines;
}

// The lines with line number `line` replaced by `text`.
inline std::vector<std::string> replaced(std::vector<std::string> lines, std::size_t line, std::string text) {
  lines[line - 1] = std::move(text);
  return lines;
}

}  // namespace tolva::testing
