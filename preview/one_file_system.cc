/*
 * Serves one in-memory file, for reading only, through the file system interface. Opening it hands
 * out a reader with its own position over the shared bytes, so several can be open at once. The
 * readers only view those bytes, so the OneFileSystem must outlive them.
 */
#include "preview/one_file_system.h"

#include <algorithm>
#include <memory>

#include "platform/ascii_text.h"

namespace tolva::preview {
namespace {

class MemoryInputFile final : public InputFile {
 public:
  explicit MemoryInputFile(std::string_view bytes) : bytes_(bytes) {}
  ReadResult read(std::span<char> buffer) override {
    // at_ never passes the end, so the subtraction cannot wrap: 10 bytes read through a 4-byte
    // buffer come as 4, 4, 2 and then 0, without a failure.
    const std::size_t count = std::min(buffer.size(), bytes_.size() - at_);
    std::copy_n(bytes_.data() + at_, count, buffer.data());
    at_ += count;
    return {count, FailureCode::kNone};
  }
  ReadResult readAt(std::uint64_t offset, std::span<char> buffer) override {
    // Tested before the cast and the subtraction, which a larger offset could truncate or wrap.
    // at_ is left alone, so read goes on where it was.
    if (offset >= bytes_.size()) return {0, FailureCode::kNone};
    const std::size_t from = static_cast<std::size_t>(offset);
    const std::size_t count = std::min(buffer.size(), bytes_.size() - from);
    std::copy_n(bytes_.data() + from, count, buffer.data());
    return {count, FailureCode::kNone};
  }
  // The bytes never change while the file is open.
  VersionResult version() override { return {FileVersion{.size = bytes_.size()}, FailureCode::kNone}; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

}  // namespace

Opened<InputFile> OneFileSystem::openForReading(std::string_view dosPath) {
  Opened<InputFile> opened;
  if (!equalIgnoringCase(dosPath, path_)) {
    opened.failure = FailureCode::kFileNotFound;
    return opened;
  }
  opened.file = std::make_unique<MemoryInputFile>(bytes_);
  return opened;
}

Opened<OutputFile> OneFileSystem::createForWriting(std::string_view) {
  return {nullptr, FailureCode::kPathFileAccessError};
}

}  // namespace tolva::preview
