// Small text helpers the machine and its commands share: quoting a text for
// a warning, and numbers as 4DOS reads them. (Letter case, blanks and plain
// whole numbers are platform/ascii_text.h's.)
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolva::preview {

// A decimal whole number, with an optional leading "+" or "-", and nothing else.
std::optional<int> signedNumber(std::string_view text);

// The text in double quotes, as warnings show it.
std::string quoted(std::string_view text);
// The same, cut after 40 characters with "..." so that a warning stays short.
std::string shortened(std::string_view text);

}  // namespace tolva::preview
