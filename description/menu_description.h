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
#include "platform/file_system.h"

namespace tolva {

// A text of any length taken whole from one line of the description: a
// header text or a command. A short one is held here; a long one is known by
// where its bytes lie in the description, which stays open (file number 1)
// until the batch program is written, and the writer copies it from there.
// Its bytes are then those of [from, to) in the file less the NUL bytes among
// them, as the line rules drop NULs.
class LineText {
 public:
  LineText() = default;
  // A held text.
  LineText(std::string text) : held_(std::move(text)), length_(static_cast<std::int64_t>(held_.size())) {}
  LineText(const char* text) : LineText(std::string(text)) {}
  // A text of `length` bytes that lies in the description.
  static LineText inDescription(std::uint64_t from, std::uint64_t to, std::int64_t length) {
    LineText text;
    text.inDescription_ = true;
    text.from_ = from;
    text.to_ = to;
    text.length_ = length;
    return text;
  }

  bool isHeld() const { return !inDescription_; }
  const std::string& held() const { return held_; }  // empty unless held
  std::int64_t length() const { return length_; }
  std::uint64_t from() const { return from_; }
  std::uint64_t to() const { return to_; }

 private:
  std::string held_;
  bool inDescription_ = false;
  std::uint64_t from_ = 0;
  std::uint64_t to_ = 0;
  std::int64_t length_ = 0;
};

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
  LineText command;  // trimmed, whole
  FixedField<kKeyWidth> key;
};

// The eight header lines, trimmed; each whole but the border style.
struct MenuHeader {
  LineText screenFg;
  LineText screenBg;
  LineText textFg;
  LineText textBg;
  LineText boxFg;
  LineText boxBg;
  std::string borderStyle;  // its first two bytes at most: a valid style has one
  LineText title;
};

// Everything the second pass loads. Lengths are wide integers so that no
// length a file can have wraps.
struct LoadedDescription {
  MenuHeader header;
  std::vector<MenuEntry> entries;  // entry i of the menu is entries[i - 1]
  std::int64_t menuWidth = 0;      // widest of the title and the stored descriptions
  // The description as the second pass found it on opening; the texts that
  // lie in it are valid only while it is still this version.
  FileVersion descriptionVersion;

  std::int64_t entryCount() const { return static_cast<std::int64_t>(entries.size()); }
};

}  // namespace tolva
