// A batch program as the machine runs it: its lines (a line of more than
// 511 bytes being two or more), each with its line number in the file, the
// labels, and the commands of each line. Read once, and shared by every
// copy of a machine.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "preview/batch/warning.h"

namespace tolva::preview {

struct BatchProgram {
  std::vector<std::string> lines;
  std::vector<int> numbers;  // the file's line number of each
  std::unordered_map<std::string, std::size_t> labels;  // lower-cased name: its first line
  std::vector<std::vector<std::string>> commands;  // of each line, split at "^"; none for a label
  // The number of the program's last line in the file.
  int lastLine() const { return numbers.empty() ? 0 : numbers.back(); }
};

// Reads the program, and warns of each line longer than 4DOS takes whole.
BatchProgram readBatchProgram(std::string_view text, std::vector<Warning>& warnings);

}  // namespace tolva::preview
