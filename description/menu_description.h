// A loaded menu description: the eight header values and the table of
// choices, each choice in fixed-width, blank-padded fields.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ascii_text.h"

namespace tolva {

// A text field of fixed width: shorter values are padded with blanks, longer
// ones cut, without a word. Users take the value without trailing blanks.
template <std::size_t Width>
class FixedField {
 public:
  FixedField() { bytes_.fill(' '); }

  void store(std::string_view text) {
    bytes_.fill(' ');
    std::copy_n(text.begin(), std::min(text.size(), Width), bytes_.begin());
  }

  // The stored value without its trailing blanks (blanks only).
  std::string_view value() const {
    return withoutTrailingBlanks(std::string_view(bytes_.data(), Width));
  }

 private:
  std::array<char, Width> bytes_;
};

inline constexpr std::size_t kDescriptionWidth = 80;
inline constexpr std::size_t kKeyWidth = 4;

// One choice of the menu. The text shown is cut to the screen's width; the
// command is kept whole, as the title is, since a cut command is another
// command.
struct MenuEntry {
  FixedField<kDescriptionWidth> description;
  std::string command;  // trimmed, whole
  FixedField<kKeyWidth> key;
};

// The eight header lines, trimmed and whole.
struct MenuHeader {
  std::string screenFg;
  std::string screenBg;
  std::string textFg;
  std::string textBg;
  std::string boxFg;
  std::string boxBg;
  std::string borderStyle;
  std::string title;
};

// Everything the second pass loads. Lengths are wide integers so that no
// length a file can have wraps.
struct LoadedDescription {
  MenuHeader header;
  std::vector<MenuEntry> entries;  // entry i of the menu is entries[i - 1]
  std::int64_t menuWidth = 0;      // widest of the title and the stored descriptions

  std::int64_t entryCount() const { return static_cast<std::int64_t>(entries.size()); }
};

}  // namespace tolva
