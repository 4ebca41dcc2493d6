// Text as DOS sees it: only A-Z and a-z have a letter case, a blank is byte
// 32, and numbers are plain decimal digits. Bytes above 127 are never letters
// here, whatever the host's locale says.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolva {

bool isAsciiLetter(char c);
// 0-9 only, whatever the host's locale says.
inline bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// c with A-Z lowered to a-z (or a-z raised to A-Z); every other byte as it is.
char loweredAscii(char c);
char raisedAscii(char c);

// Copies of text with A-Z lowered, or a-z raised.
std::string lowerCased(std::string_view text);
std::string upperCased(std::string_view text);

// True when a and b are equal once A-Z and a-z are taken as the same.
bool equalIgnoringCase(std::string_view a, std::string_view b);

// text without the blanks (byte 32, nothing else) at its start, its end, or
// both.
std::string_view withoutLeadingBlanks(std::string_view text);
std::string_view withoutTrailingBlanks(std::string_view text);
std::string_view trimmedOfBlanks(std::string_view text);

// Blanks and tabs, the spacing between the words of a batch command.
// Inline: the batch interpreter asks it of every byte of every command.
inline bool isBlankOrTab(char c) { return c == ' ' || c == '\t'; }
std::string_view withoutLeadingBlanksAndTabs(std::string_view text);
std::string_view withoutTrailingBlanksAndTabs(std::string_view text);
std::string_view trimmedOfBlanksAndTabs(std::string_view text);

// The value of text when all of it is a decimal number that fits an int: an
// optional "-" and digits, nothing around them. Nothing for an empty text.
std::optional<int> wholeNumber(std::string_view text);

}  // namespace tolva
