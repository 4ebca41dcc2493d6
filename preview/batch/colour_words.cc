/*
 * Turns colour words into a DOS attribute byte and an attribute byte back into words.
 * parseColourPair moves an index over the words, asks colourOfWord for each of the two colours,
 * and has noteMisread record a name that matched by its first three letters alone. Both directions
 * use a name's index in kColourNames as its colour number, so the order of that table must stay.
 */
#include "preview/batch/colour_words.h"

#include <array>
#include <string_view>

#include "platform/ascii_text.h"

namespace tolva::preview {
namespace {

// In the order of their numbers.
constexpr std::array<std::string_view, 8> kColourNames = {"black", "blue",    "green",  "cyan",
                                                          "red",   "magenta", "yellow", "white"};
constexpr int kBright = 8;
constexpr std::uint8_t kBit7 = 0x80;

std::optional<int> numberOf(std::string_view word) {
  const std::optional<int> value = wholeNumber(word);
  if (!value || *value < 0 || *value > 15) return std::nullopt;
  return value;
}

// Whether word spells keyword or a shortening of it.
bool spells(std::string_view word, std::string_view keyword) {
  // The size test refuses a word longer than the keyword. "gre" spells green, but "grey" does not,
  // as it is compared with "gree".
  return word.size() <= keyword.size() && equalIgnoringCase(word, keyword.substr(0, word.size()));
}

void noteMisread(ColourParse& parse, std::string_view word) {
  if (word.empty() || isAsciiDigit(word[0])) return;
  const std::optional<int> colour = colourOfWord(word);
  // Words that start with a digit have returned already, so the colour is 0-7 here and a valid
  // index into the names.
  if (!colour || spells(word, kColourNames[*colour])) return;
  parse.misread.emplace_back(std::string(word), std::string(kColourNames[*colour]));
}

}  // namespace

std::optional<int> colourOfWord(std::string_view word) {
  if (!word.empty() && isAsciiDigit(word[0])) return numberOf(word);
  for (std::size_t i = 0; i < kColourNames.size(); ++i) {
    if (matchesFirstThree(word, kColourNames[i])) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::string foregroundWords(std::uint8_t attribute) {
  const int colour = attribute & 0x0F;
  return std::string(colour >= kBright ? "bright " : "") + std::string(kColourNames[colour & 7]);
}

std::string backgroundWords(std::uint8_t attribute) {
  return std::string((attribute & kBit7) != 0 ? "bright " : "") + std::string(kColourNames[(attribute >> 4) & 7]);
}

ColourParse parseColourPair(const std::vector<Word>& words, std::size_t first) {
  ColourParse result;
  std::size_t at = first;
  // Past the last word this gives an empty text, which matches no keyword and no colour, so a pair
  // that breaks off ends in fail() with an empty badWord.
  auto word = [&]() -> std::string_view { return at < words.size() ? words[at].text : std::string_view(); };
  auto fail = [&]() {
    result.badWord = std::string(word());
    result.next = at;
    return result;
  };

  bool brightFg = false;
  bool blink = false;
  for (;;) {
    if (matchesFirstThree(word(), "bright")) {
      brightFg = true;
    } else if (matchesFirstThree(word(), "blink")) {
      blink = true;
    } else {
      break;
    }
    ++at;
  }
  const std::optional<int> fg = colourOfWord(word());
  if (!fg) return fail();
  noteMisread(result, word());
  ++at;
  if (equalIgnoringCase(word(), "on")) ++at;
  bool brightBg = false;
  if (matchesFirstThree(word(), "bright")) {
    brightBg = true;
    ++at;
  }
  const std::optional<int> bg = colourOfWord(word());
  if (!bg) return fail();
  noteMisread(result, word());
  ++at;

  const int foreground = *fg | (brightFg ? kBright : 0);
  const bool bit7 = blink || brightBg || *bg >= kBright;
  // The background gives its low three bits to bits 4-6, and 8 or more sets bit 7 instead: "yellow
  // on 12" is 6 + 16 * 4 + 128 = 198.
  result.attribute = static_cast<std::uint8_t>(foreground + 16 * (*bg & 7) + (bit7 ? kBit7 : 0));
  result.next = at;
  return result;
}

}  // namespace tolva::preview
