// How much of a batch program 4DOS takes: it reads a .BTM file whole into
// memory and refuses one of 64K bytes or more ("Out of memory"). The preview
// reads no more of a batch program than that, and keeps no more of one it
// compiles.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tolva::preview {

inline constexpr std::size_t kBatchProgramLimit = 65536;

// Whether 4DOS refuses a batch program of size bytes.
constexpr bool tooLargeFor4Dos(std::uint64_t size) { return size >= kBatchProgramLimit; }

}  // namespace tolva::preview
