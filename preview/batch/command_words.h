// Splitting a command into its words: runs of bytes between blanks (space
// or tab), each with its place in the command so that a text argument can
// be taken from a word to the end of the command.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace tolva::preview {

struct Word {
  std::string_view text;
  std::size_t begin = 0;  // offset of the first byte in the command
  std::size_t end = 0;    // offset just past the last byte
};

// The words of a command, in order.
std::vector<Word> splitWords(std::string_view command);

// The words after the command's name that are no options ("/y").
std::vector<Word> argumentsOf(std::string_view command);

// Whether word is keyword, or its first three letters (any case) are, as
// 4DOS reads its option words (FILl, SHAdow, BRIght, ...).
bool matchesFirstThree(std::string_view word, std::string_view keyword);

}  // namespace tolva::preview
