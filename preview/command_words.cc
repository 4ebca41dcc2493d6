/*
 * Splits a command at blanks and compares words without regard to ASCII case. Each Word views the
 * caller's command, so the command must outlive the words.
 */
#include "preview/command_words.h"

namespace tolva::preview {
namespace {

char lowered(char byte) { return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte; }

}  // namespace

bool isBlank(char byte) { return byte == ' ' || byte == '\t'; }

std::vector<Word> splitWords(std::string_view command) {
  std::vector<Word> words;
  std::size_t pos = 0;
  while (pos < command.size()) {
    while (pos < command.size() && isBlank(command[pos])) ++pos;
    // Blanks at the end leave no empty word behind.
    if (pos == command.size()) break;
    const std::size_t begin = pos;
    while (pos < command.size() && !isBlank(command[pos])) ++pos;
    // end is one past the word: "cls red" gives 0 to 3 and 4 to 7, so a caller can cut the text
    // after a word unchanged.
    words.push_back(Word{command.substr(begin, pos - begin), begin, pos});
  }
  return words;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowered(a[i]) != lowered(b[i])) return false;
  }
  return true;
}

bool matchesFirstThree(std::string_view word, std::string_view keyword) {
  // Only the first three letters count, so "Yelp" is yellow; a shorter word
  // does not match.
  if (word.size() < 3 || keyword.size() < 3) return false;
  return sameIgnoringCase(word.substr(0, 3), keyword.substr(0, 3));
}

}  // namespace tolva::preview
