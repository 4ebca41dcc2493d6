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

// The commands of one line, split at each "^" that is outside double quotes
// and back-quotes and not escaped with Ctrl-X.
std::vector<std::string> splitCommands(std::string_view line);

}  // namespace tolva::preview
