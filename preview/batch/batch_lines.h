// The lines of a batch program as 4DOS reads them: a line ends at CR, LF
// or CR LF, and a Ctrl-Z ends the program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolva::preview {

// Ctrl-X, 4DOS's escape character: the byte after it is taken literally.
inline constexpr char kTakeNextLiterally = 0x18;

// The longest line 4DOS takes, before and after %-expansion.
inline constexpr std::size_t kLongestLine = 511;

std::vector<std::string> splitBatchLines(std::string_view program);

// The lines as 4DOS runs them: a line of more than 511 bytes is read 511
// bytes at a time, and each part runs as a line of its own. Each keeps the
// number of its line in the file (from 1), so later messages still carry
// the file's own numbers.
struct RunLines {
  std::vector<std::string> lines;
  std::vector<int> numbers;
};
RunLines linesAsRun(const std::vector<std::string>& fileLines);

// The commands of one line, split at each "^" that is outside double quotes
// and back-quotes and not escaped with Ctrl-X.
std::vector<std::string> splitCommands(std::string_view line);

}  // namespace tolva::preview
