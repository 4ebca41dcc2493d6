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

// The text as a message spells it out, its control bytes named outside the
// quotes, so that a tab cannot pass for a blank: "\t2" is `a tab, then "2"`,
// and the empty text is "nothing". Runs of other bytes are shortened.
std::string spelledOut(std::string_view text);

// The name of a byte a message cannot show as it stands ("a tab", "byte
// 0x7F"); empty for a printable one.
std::string byteName(char c);

}  // namespace tolva::preview
