// An input file that reads forward by reading at a position it keeps, for
// files whose every read names its offset anyway.
#pragma once

#include <cstdint>
#include <span>

#include "platform/file_system.h"

namespace tolva {

class PositionedInputFile : public InputFile {
 public:
  ReadResult read(std::span<char> buffer) final {
    const ReadResult got = readAt(next_, buffer);
    next_ += got.count;
    return got;
  }

 private:
  std::uint64_t next_ = 0;
};

}  // namespace tolva
