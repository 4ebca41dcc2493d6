// The characters of the PC's code page 437 as Unicode, for showing a screen
// on a modern terminal or in a browser.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolva::preview {

// The code point of a CP437 byte as a screen shows it; byte 0 shows blank.
char32_t unicodeOfCp437(std::uint8_t byte);

// CP437 bytes as UTF-8; the blank bytes 0 and 255 become blanks too.
std::string utf8OfCp437(std::string_view bytes);

// The same for lines of text: each line end ("\n") stays a line end.
std::string utf8OfCp437Lines(std::string_view bytes);

// UTF-8 text in code page 437: each character as its CP437 byte, or "?"
// for one CP437 does not have; empty when text is not valid UTF-8.
std::optional<std::string> cp437OfUtf8(std::string_view text);

// Whether text holds a character of more than one byte in valid UTF-8 and
// no byte outside such characters above 127: text an editor saved as UTF-8.
bool looksLikeUtf8(std::string_view text);

// Appends a code point as UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);

// Text typed in a browser, in UTF-8, as the bytes of a DOS text file: a line
// feed alone becomes CR LF, ASCII stays as it is, and every other character
// becomes the CP437 byte that shows it. A character CP437 does not have is
// written as "?" and listed.
struct Cp437Text {
  struct Missing {
    int line = 0;    // from 1
    int column = 0;  // in characters, from 1
    char32_t codePoint = 0;
  };
  std::string bytes;
  std::vector<Missing> missing;
};
inline constexpr char kCp437Missing = '?';
Cp437Text cp437TextOfUtf8(std::string_view utf8);

// The bytes of a DOS text file as UTF-8 for an editor: bytes below 128 as
// they are (control characters included), the others as the characters CP437
// shows for them. cp437TextOfUtf8 gives the bytes back, line ends as CR LF.
std::string utf8TextOfCp437(std::string_view bytes);

}  // namespace tolva::preview
