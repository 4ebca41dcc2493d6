// The characters of the PC's code page 437 as Unicode, for showing a screen
// on a modern terminal or in a browser.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tolva::preview {

// The code point of a CP437 byte as a screen shows it; byte 0 shows blank.
char32_t unicodeOfCp437(std::uint8_t byte);

// CP437 bytes as UTF-8; the blank bytes 0 and 255 become blanks too.
std::string utf8OfCp437(std::string_view bytes);

// The same for lines of text: each line end ("\n") stays a line end.
std::string utf8OfCp437Lines(std::string_view bytes);

// Appends a code point as UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace tolva::preview
