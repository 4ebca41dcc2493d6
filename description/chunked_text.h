// A text that may grow very long (a header line of any length), built so that
// making it never holds two copies of it at once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tolva {

// Collects bytes in blocks of fixed size instead of one growing string, whose
// every reallocation would briefly hold the old and the new copy. take()
// moves the blocks into one string, giving each block back as soon as it is
// copied, so the peak stays near the text's own size.
class ChunkedText {
 public:
  void append(std::string_view bytes);
  void appendBlanks(std::size_t count);
  std::size_t size() const { return size_; }
  // The whole text; leaves this empty.
  std::string take();

 private:
  std::vector<std::string> blocks_;  // each full block holds kBlockBytes
  std::size_t size_ = 0;
};

}  // namespace tolva
