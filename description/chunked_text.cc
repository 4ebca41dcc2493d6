#include "description/chunked_text.h"

#include <algorithm>

namespace tolva {
namespace {

// Large enough to come from and go back to the system on its own, small
// enough that one block more than the text itself is no burden.
constexpr std::size_t kBlockBytes = std::size_t{4} << 20;

}  // namespace

void ChunkedText::append(std::string_view bytes) {
  size_ += bytes.size();
  while (!bytes.empty()) {
    if (blocks_.empty() || blocks_.back().size() == kBlockBytes) {
      blocks_.emplace_back();
      // The first block grows as a short text would; later ones are taken
      // whole at once, so no block is ever copied while it fills.
      if (blocks_.size() > 1) blocks_.back().reserve(kBlockBytes);
    }
    std::string& block = blocks_.back();
    const std::size_t room = kBlockBytes - block.size();
    const std::size_t take = std::min(room, bytes.size());
    block.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
  }
}

void ChunkedText::appendBlanks(std::size_t count) {
  static constexpr std::string_view kBlanks =
      "                                                                ";
  while (count > 0) {
    const std::size_t step = std::min(count, kBlanks.size());
    append(kBlanks.substr(0, step));
    count -= step;
  }
}

std::string ChunkedText::take() {
  std::string whole;
  if (blocks_.size() == 1) {
    whole = std::move(blocks_.front());
  } else if (!blocks_.empty()) {
    whole.reserve(size_);
    for (std::string& block : blocks_) {
      whole.append(block);
      std::string().swap(block);
    }
  }
  blocks_.clear();
  size_ = 0;
  return whole;
}

}  // namespace tolva
