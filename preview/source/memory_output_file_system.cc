/*
 * Reads through another file system while outputs stay in memory. An opened input is wrapped in an
 * object that keeps its folded path in openInputs_ until it is destroyed, and an output under such
 * a path is refused meanwhile. An output gathers its bytes on its own and reaches created_ only at
 * commit; one destroyed before that leaves no trace. Both kinds refer back to the file system, so
 * it must outlive them.
 */
#include "preview/source/memory_output_file_system.h"

#include <algorithm>
#include <memory>

#include "platform/ascii_text.h"

namespace tolva::preview {
namespace {

// Paths compare as DOS compares them: "/" is "\" and letter case counts not.
std::string dosKey(std::string_view path) {
  std::string key(path);
  for (char& byte : key) {
    byte = byte == '/' ? '\\' : loweredAscii(byte);
  }
  return key;
}

class TrackedInputFile final : public InputFile {
 public:
  TrackedInputFile(MemoryOutputFileSystem& owner, std::unique_ptr<InputFile> file, std::string key)
      : owner_(owner), file_(std::move(file)), key_(std::move(key)) {}
  ~TrackedInputFile() override { owner_.inputClosed(key_); }
  ReadResult read(std::span<char> buffer) override { return file_->read(buffer); }
  ReadResult readAt(std::uint64_t offset, std::span<char> buffer) override {
    return file_->readAt(offset, buffer);
  }
  VersionResult version() override { return file_->version(); }
  FileIdentity identity() const override { return file_->identity(); }

 private:
  MemoryOutputFileSystem& owner_;
  std::unique_ptr<InputFile> file_;
  std::string key_;
};

class MemoryOutputFile final : public OutputFile {
 public:
  MemoryOutputFile(MemoryOutputFileSystem& owner, std::string path) : owner_(owner), path_(std::move(path)) {}
  FailureCode write(std::string_view bytes) override {
    // The room never goes below zero. With a bound of 10 and 8 bytes kept, 5 more bytes add 2 to
    // bytes but 5 to size, which becomes 13.
    const std::size_t room = owner_.bound() - std::min(owner_.bound(), file_.bytes.size());
    file_.bytes += bytes.substr(0, room);
    file_.size += bytes.size();
    return FailureCode::kNone;
  }
  FailureCode commit() override {
    owner_.committed(path_, std::move(file_));
    // Emptied after the move, so that a write after a commit starts a new file.
    file_ = {};
    return FailureCode::kNone;
  }

 private:
  MemoryOutputFileSystem& owner_;
  std::string path_;
  MemoryFile file_;
};

}  // namespace

Opened<InputFile> MemoryOutputFileSystem::openForReading(std::string_view dosPath) {
  Opened<InputFile> opened = reads_.openForReading(dosPath);
  if (!opened.file) return opened;
  lastRead_ = dosPath;
  const std::string key = dosKey(dosPath);
  openInputs_.emplace(key, 0);
  opened.file = std::make_unique<TrackedInputFile>(*this, std::move(opened.file), key);
  return opened;
}

Opened<OutputFile> MemoryOutputFileSystem::createForWriting(std::string_view dosPath) {
  Opened<OutputFile> opened;
  if (openInputs_.contains(dosKey(dosPath))) {
    opened.failure = FailureCode::kFileAlreadyOpen;
    return opened;
  }
  opened.file = std::make_unique<MemoryOutputFile>(*this, std::string(dosPath));
  return opened;
}

void MemoryOutputFileSystem::inputClosed(const std::string& path) {
  // Erases one entry, not all with this key: a path opened twice stays barred to outputs until
  // both inputs are closed.
  const auto found = openInputs_.find(path);
  if (found != openInputs_.end()) openInputs_.erase(found);
}

}  // namespace tolva::preview
