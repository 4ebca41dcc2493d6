/*
 * Cuts a command into words that are views into the command's own text, so that text must outlive
 * them. argumentsOf filters what splitWords found, and matchesFirstThree compares single words
 * with keywords.
 */
#include "preview/batch/command_words.h"

#include "platform/ascii_text.h"

namespace tolva::preview {

std::vector<Word> splitWords(std::string_view command) {
  std::vector<Word> words;
  std::size_t pos = 0;
  while (pos < command.size()) {
    while (pos < command.size() && isBlankOrTab(command[pos])) ++pos;
    if (pos == command.size()) break;
    const std::size_t begin = pos;
    while (pos < command.size() && !isBlankOrTab(command[pos])) ++pos;
    words.push_back(Word{command.substr(begin, pos - begin), begin, pos});
  }
  return words;
}

std::vector<Word> argumentsOf(std::string_view command) {
  std::vector<Word> words = splitWords(command);
  if (!words.empty()) words.erase(words.begin());
  // The words kept still have their offsets from the start of the whole command, name and options
  // included.
  std::erase_if(words, [](const Word& word) { return word.text.starts_with('/'); });
  return words;
}

bool matchesFirstThree(std::string_view word, std::string_view keyword) {
  // Only the first three letters count, so "Yelp" is yellow; a shorter word
  // does not match.
  if (word.size() < 3 || keyword.size() < 3) return false;
  return equalIgnoringCase(word.substr(0, 3), keyword.substr(0, 3));
}

}  // namespace tolva::preview
