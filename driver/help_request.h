// The command lines that ask tolva about itself instead of naming a
// description: the usage and the version.
#pragma once

#include <string_view>

namespace tolva {

enum class Request { kCompile, kHelp, kVersion };

// What the command tail asks for: /?, -?, -h and --help the usage,
// --version the version line; anything else names a description. Blanks
// around the words do not count; letter case does.
Request requestOf(std::string_view commandTail);

// The usage text tolva prints for Request::kHelp, line ends included.
extern const std::string_view kHelpText;

}  // namespace tolva
