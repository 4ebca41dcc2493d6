// What the end-to-end tests share: a valid description and the fixed texts.
#pragma once

#include <string>
#include <string_view>

#include "tests/support/report_text.h"

namespace tolva::testing {

// A valid two-choice description with DOS line ends.
inline constexpr std::string_view kTwoChoiceMenu =
    "white\r\nblack\r\nyellow\r\nblue\r\nbright white\r\nblue\r\n2\r\nPrograms\r\n"
    "Edit a document\r\nedit letter.txt\r\nE\r\nLeave the menu\r\nquit\r\nQ\r\n";

inline constexpr std::string_view kPromptText = "Input file-name[.mnu] or NUL to exit: ";

}  // namespace tolva::testing
