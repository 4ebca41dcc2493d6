// Colour words as 4DOS reads them: [BRIght] [BLInk] fg [ON] [BRIght] bg.
// The eight names count by their first three letters in any case; a number
// 0-15 stands for [BRIght] fg or [BRIght] bg. The attribute byte is
// fg + 16 * bg; BLInk and a bright background both set bit 7.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "preview/batch/command_words.h"

namespace tolva::preview {

struct ColourParse {
  std::optional<std::uint8_t> attribute;  // empty when the words are no colour pair
  std::size_t next = 0;                   // the first word after the pair
  std::string badWord;                    // the word that spoilt it, if any
  // Words read as a colour they do not spell, such as "Grey" (green) or
  // "Yelp" (yellow): "word" and the colour's name.
  std::vector<std::pair<std::string, std::string>> misread;
};

// The colour of one name (0-7) or number (0-15); empty for anything else.
std::optional<int> colourOfWord(std::string_view word);

// The words of an attribute's two colours as 4DOS reads them back: "bright
// white" for a foreground of 15; "bright blue" for a background with bit 7
// (which 4DOS sets for BRIght and BLInk alike).
std::string foregroundWords(std::uint8_t attribute);
std::string backgroundWords(std::uint8_t attribute);

// Reads a colour pair from words, starting at index first.
ColourParse parseColourPair(const std::vector<Word>& words, std::size_t first);

}  // namespace tolva::preview
