// Small text helpers the batch interpreter's parts share: quoting a text
// for a warning, trimming blanks, ASCII lower case and whole numbers as
// 4DOS reads them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolva::preview {

// A decimal whole number, with an optional leading "+" or "-", and nothing else.
std::optional<int> wholeNumber(std::string_view text);

// The text in double quotes, as warnings show it.
std::string quoted(std::string_view text);
// The same, cut after 40 characters with "..." so that a warning stays short.
std::string shortened(std::string_view text);

std::string_view trimmedLeft(std::string_view text);
std::string_view trimmedRight(std::string_view text);
// A-Z as a-z; other bytes as they are.
std::string lowerCased(std::string_view text);

}  // namespace tolva::preview
