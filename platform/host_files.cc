/*
 * Reads the beginning of an already open file in pieces of at most 64 KiB, then asks the same open
 * file for its size.
 */
#include "platform/host_files.h"

#include <algorithm>
#include <memory>
#include <span>

namespace tolva {
namespace {

constexpr std::size_t kReadBuffer = 64 * 1024;

}  // namespace

HostFileRead readStartOf(InputFile& file, std::size_t limit) {
  HostFileRead result;
  const auto buffer = std::make_unique<char[]>(kReadBuffer);
  while (result.bytes.size() < limit) {
    const std::size_t want = std::min(kReadBuffer, limit - result.bytes.size());
    const ReadResult got = file.read(std::span<char>(buffer.get(), want));
    if (got.failure != FailureCode::kNone) {
      result.failure = got.failure;
      result.bytes.clear();
      break;
    }
    if (got.count == 0) break;
    result.bytes.append(buffer.get(), got.count);
  }
  // The size when reading ended, in case the file grew meanwhile.
  const VersionResult now = file.version();
  if (now.failure == FailureCode::kNone) result.size = now.version.size;
  // When version() failed, size is still 0 here, and a file cut short meanwhile may report less
  // than was read; size stays at least bytes.size().
  result.size = std::max<std::uint64_t>(result.size, result.bytes.size());
  return result;
}

}  // namespace tolva
