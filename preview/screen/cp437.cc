/*
 * Converts between code page 437 bytes and Unicode, with UTF-8 as the outer form. Two constant
 * tables hold the mapping, and the high one is used in both directions. Conversions for a screen
 * turn control bytes into the PC's symbols, whereas those for text files keep them as control
 * characters. UTF-8 input is read by decodeUtf8, whose length of 0 marks invalid bytes:
 * cp437OfUtf8 and looksLikeUtf8 then give up, while cp437TextOfUtf8 carries on with the next byte.
 */
#include "preview/screen/cp437.h"

#include <array>
#include <utility>

namespace tolva::preview {
namespace {

// Bytes 0-31 show as the PC's symbols, 127 as a house; 32-126 are ASCII.
constexpr std::array<char16_t, 32> kLow = {
    u' ',    u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC'};

// The position is the mapping: entry i belongs to byte 0x80 + i, so U+00E9 at entry 2 is byte
// 0x82. Moving an entry changes both directions at once.
constexpr std::array<char16_t, 128> kHigh = {
    // 0x80
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7',
    u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5',
    // 0x90
    u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9',
    u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192',
    // 0xA0
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',
    u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB',
    // 0xB0
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556',
    u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510',
    // 0xC0
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',
    // 0xD0
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B',
    u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580',
    // 0xE0
    u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4',
    u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6', u'\u03B5', u'\u2229',
    // 0xF0
    u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248',
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0'};

// The code point of the UTF-8 sequence at text[at], and its length; a
// length of 0 when the bytes there are not valid UTF-8.
std::pair<char32_t, std::size_t> decodeUtf8(std::string_view text, std::size_t at) {
  // Needs at < text.size(). The cast matters where char is signed: a lead byte such as 0xC3 would
  // be negative and pass the ASCII test below.
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x80) return {byte, 1};
  std::size_t length = 0;
  char32_t code = 0;
  // The lead byte's top bits give the length and its low bits the start of the code. For C3 A9
  // that is length 2 and 3, then (3 << 6) | 0x29 = 0xE9.
  if ((byte & 0xE0) == 0xC0) {
    length = 2;
    code = byte & 0x1F;
  } else if ((byte & 0xF0) == 0xE0) {
    length = 3;
    code = byte & 0x0F;
  } else if ((byte & 0xF8) == 0xF0) {
    length = 4;
    code = byte & 0x07;
  } else {
    // A continuation byte (0x80-0xBF) cannot start a sequence, nor can 0xF8 and above.
    return {0, 0};
  }
  // A sequence cut off by the end of the text is invalid; this also keeps the loop below inside
  // the text.
  if (at + length > text.size()) return {0, 0};
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return {0, 0};
    code = (code << 6) | (next & 0x3F);
  }
  // Indexed by length: the smallest code that needs that many bytes. C0 80 decodes to 0, below
  // 0x80, and is refused as an overlong form.
  constexpr char32_t kShortest[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kShortest[length] || code > 0x10FFFF) return {0, 0};
  return {code, length};
}

// The CP437 byte 128-255 that shows a code point; 0 when none does.
std::uint8_t highCp437ByteOf(char32_t codePoint) {
  // A linear search through 128 entries. The result 0 is free to mean "none", as a match gives at
  // least 0x80.
  for (std::size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == codePoint) return static_cast<std::uint8_t>(0x80 + i);
  }
  return 0;
}

}  // namespace

char32_t unicodeOfCp437(std::uint8_t byte) {
  if (byte < 0x20) return kLow[byte];
  if (byte == 0x7F) return U'\u2302';
  if (byte < 0x80) return byte;
  return kHigh[byte - 0x80];
}

std::string utf8OfCp437(std::string_view bytes) {
  std::string out;
  for (const char byte : bytes) appendUtf8(out, unicodeOfCp437(static_cast<std::uint8_t>(byte)));
  return out;
}

// Without the exception for "\n", a line end would come out as the symbol for byte 10, U+25D9.
std::string utf8OfCp437Lines(std::string_view bytes) {
  std::string out;
  for (const char byte : bytes) {
    if (byte == '\n') {
      out += byte;
    } else {
      appendUtf8(out, unicodeOfCp437(static_cast<std::uint8_t>(byte)));
    }
  }
  return out;
}


// One invalid sequence rejects the whole text, whereas a valid character without a high CP437 byte
// only becomes kCp437Missing.
std::optional<std::string> cp437OfUtf8(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const auto [code, length] = decodeUtf8(text, at);
    if (length == 0) return std::nullopt;
    at += length;
    if (code < 0x80) {
      out += static_cast<char>(code);
      continue;
    }
    const std::uint8_t byte = highCp437ByteOf(code);
    out += byte != 0 ? static_cast<char>(byte) : kCp437Missing;
  }
  return out;
}

// Plain ASCII and empty text give false: they are valid, but nothing in them tells UTF-8 from
// CP437.
bool looksLikeUtf8(std::string_view text) {
  bool wide = false;
  for (std::size_t at = 0; at < text.size();) {
    const auto [code, length] = decodeUtf8(text, at);
    if (length == 0) return false;
    wide = wide || length > 1;
    at += length;
  }
  return wide;
}

// Picks the length by the size of the code. U+2500 takes the three-byte branch: 0xE0 | 2, 0x80 |
// 0x14, 0x80 | 0, which is E2 94 80.
void appendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint >= 0x10000) {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

Cp437Text cp437TextOfUtf8(std::string_view utf8) {
  Cp437Text text;
  int line = 1;
  int column = 1;
  for (std::size_t pos = 0; pos < utf8.size();) {
    // A byte that starts no valid sequence stands for itself as U+FFFD.
    const auto [decoded, length] = decodeUtf8(utf8, pos);
    const char32_t codePoint = length == 0 ? U'\uFFFD' : decoded;
    // An invalid byte is stepped over singly; adding its length of 0 would loop for ever. U+FFFD
    // is not in kHigh, so it ends up in missing.
    pos += length == 0 ? 1 : length;
    if (codePoint == U'\n') {
      // A CR that is already there is not doubled: both "a\n" and "a\r\n" give "a\r\n".
      if (text.bytes.empty() || text.bytes.back() != '\r') text.bytes += '\r';
      text.bytes += '\n';
      ++line;
      column = 1;
      continue;
    }
    if (codePoint < 0x80) {
      text.bytes += static_cast<char>(codePoint);
    } else if (const std::uint8_t byte = highCp437ByteOf(codePoint); byte != 0) {
      text.bytes += static_cast<char>(byte);
    } else {
      text.bytes += kCp437Missing;
      // Recorded before column moves on, so the position is that of the character itself, counted
      // in characters and not in UTF-8 bytes.
      text.missing.push_back({line, column, codePoint});
    }
    ++column;
  }
  return text;
}

std::string utf8TextOfCp437(std::string_view bytes) {
  std::string out;
  for (const char byte : bytes) {
    const auto value = static_cast<std::uint8_t>(byte);
    // Bytes below 128 bypass unicodeOfCp437, which would turn a CR into the note U+266A and lose
    // the line ends.
    appendUtf8(out, value < 0x80 ? char32_t{value} : unicodeOfCp437(value));
  }
  return out;
}

}  // namespace tolva::preview
