// The lines of a menu description read again by tolva's own line reader,
// each kept to its first bytes and its length, for the checks that speak of
// the description itself: its code page, a byte-order mark, line ends, a
// text cut at 80 characters, and the line a warning belongs to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "description/line_reader.h"
#include "platform/file_system.h"

namespace tolva::preview {

struct DescriptionLine {
  std::string start;       // the first bytes of the trimmed line
  std::int64_t length = 0; // the trimmed line's whole length
  std::int64_t column = 1; // where its first kept byte stands, from 1, counting bytes
  LineReader::LineEnd end = LineReader::LineEnd::kCrLf;
};

// Up to mostLines lines of the description at path, as tolva reads them;
// fewer when the file ends or cannot be read.
std::vector<DescriptionLine> readDescriptionLines(FileSystem& files, const std::string& path, std::size_t mostLines);

// The number of lines tolva reads in the description at path; 0 when it
// cannot be read.
std::int64_t countDescriptionLines(FileSystem& files, const std::string& path);

// One line more than a description can have: enough to tell any accepted
// description whole, and the start of any other.
inline constexpr std::size_t kMostDescriptionLines = 66;

// The bytes of each line kept.
inline constexpr std::size_t kKeptLineBytes = 600;

}  // namespace tolva::preview
