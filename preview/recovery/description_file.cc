/*
 * Presents recovered lines as one file without building it: the constructor lays out where each
 * line starts, and readAt finds the line an offset falls in and takes the bytes from the program
 * or from the fixed line end. Reads come in pieces, so a caller loops until it has what it wants.
 */
#include "preview/recovery/description_file.h"

#include <algorithm>
#include <string_view>

#include "generator/batch_template.h"

namespace tolva::preview {
namespace {

// What ends a line, with the blank before it for a text that ends with a
// line feed.
constexpr std::string_view kBlankAndLineEnd = " \r\n";

std::string_view tailOf(const RecoveredLine& line) {
  return line.blankAfter ? kBlankAndLineEnd : kBatchLineEnd;
}

}  // namespace

DescriptionFile::DescriptionFile(ProgramBytes& program, std::vector<RecoveredLine> lines)
    : program_(program), lines_(std::move(lines)) {
  // Texts of 3 and 0 bytes with no blank after them give 0, 5, 7. The last entry is the size, and
  // it is there even without lines.
  starts_.reserve(lines_.size() + 1);
  std::uint64_t at = 0;
  for (const RecoveredLine& line : lines_) {
    starts_.push_back(at);
    at += line.text.size() + tailOf(line).size();
  }
  starts_.push_back(at);
}

ReadResult DescriptionFile::readAt(std::uint64_t offset, std::span<char> buffer) {
  if (offset >= size() || buffer.empty()) return {};
  const auto next = std::upper_bound(starts_.begin(), starts_.end(), offset);
  // With starts 0, 5, 7, offset 5 finds the 7 and steps back to index 1.
  const auto index = static_cast<std::size_t>(next - starts_.begin() - 1);
  const RecoveredLine& line = lines_[index];
  const std::uint64_t into = offset - starts_[index];
  std::string_view bytes;
  if (into < line.text.size()) {
    bytes = program_.view(line.text.from + into,
                          static_cast<std::size_t>(std::min<std::uint64_t>(line.text.size() - into, buffer.size())));
    if (bytes.empty()) return {0, program_.failure()};
  } else {
    bytes = tailOf(line).substr(static_cast<std::size_t>(into - line.text.size()));
  }
  const std::size_t count = std::min(bytes.size(), buffer.size());
  std::copy_n(bytes.data(), count, buffer.data());
  return {count, FailureCode::kNone};
}

}  // namespace tolva::preview
