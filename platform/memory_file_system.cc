#include "platform/memory_file_system.h"

#include <algorithm>
#include <memory>

#include "platform/ascii_text.h"
#include "platform/dos_path.h"

namespace tolva {
namespace {

std::string normalised(std::string_view dosPath) {
  const DosPathParts parts = splitDosPath(dosPath);
  std::string key = parts.fromRoot ? "/" : "";
  for (std::size_t i = 0; i < parts.components.size(); ++i) {
    if (i > 0) key += '/';
    key += withoutTrailingDot(parts.components[i]);
  }
  return key;
}

class MemoryInputFile final : public InputFile {
 public:
  MemoryInputFile(MemoryFileSystem& disk, std::string key, std::string bytes)
      : disk_(disk), key_(std::move(key)), bytes_(std::move(bytes)) {
    disk_.opened(1);
    disk_.openInputs.insert(key_);
  }
  ~MemoryInputFile() override {
    disk_.note("close " + key_);
    disk_.opened(-1);
    disk_.openInputs.erase(disk_.openInputs.find(key_));
  }

  ReadResult read(std::span<char> buffer) override {
    disk_.note("read " + key_);
    if (const FailureCode fault = disk_.failureOfNextOperation(); fault != FailureCode::kNone) return {0, fault};
    const std::size_t count = std::min({buffer.size(), disk_.readChunk, bytes_.size() - pos_});
    std::copy_n(bytes_.data() + pos_, count, buffer.data());
    pos_ += count;
    return {count, FailureCode::kNone};
  }

 private:
  MemoryFileSystem& disk_;
  std::string key_;
  std::string bytes_;
  std::size_t pos_ = 0;
};

class MemoryOutputFile final : public OutputFile {
 public:
  MemoryOutputFile(MemoryFileSystem& disk, std::string key) : disk_(disk), key_(std::move(key)) {
    disk_.opened(1);
  }
  ~MemoryOutputFile() override {
    if (!committed_) disk_.note("abandon " + key_);
    disk_.opened(-1);
  }

  FailureCode write(std::string_view bytes) override {
    disk_.note("write " + key_);
    if (const FailureCode fault = disk_.failureOfNextOperation(); fault != FailureCode::kNone) return fault;
    if (pending_.size() + bytes.size() > disk_.diskCapacity) {
      pending_.append(bytes.substr(0, disk_.diskCapacity - pending_.size()));
      return FailureCode::kDiskFull;
    }
    pending_.append(bytes);
    return FailureCode::kNone;
  }

  FailureCode commit() override {
    disk_.note("commit " + key_);
    if (const FailureCode fault = disk_.failureOfNextOperation(); fault != FailureCode::kNone) return fault;
    disk_.files[key_] = pending_;
    committed_ = true;
    return FailureCode::kNone;
  }

 private:
  MemoryFileSystem& disk_;
  std::string key_;
  std::string pending_;
  bool committed_ = false;
};

}  // namespace

FailureCode MemoryFileSystem::locate(std::string_view dosPath, std::string& key, bool mustExist) {
  if (const FailureCode bad = checkDosPath(dosPath); bad != FailureCode::kNone) return bad;
  key = normalised(dosPath);
  const auto slash = key.rfind('/');
  const std::string parent = slash == std::string::npos ? "" : key.substr(0, slash);
  if (!parent.empty() && parent != "/" && directories.count(parent) == 0) {
    return FailureCode::kPathNotFound;
  }
  if (directories.count(key) != 0) return FailureCode::kPathFileAccessError;
  if (files.count(key) != 0) return FailureCode::kNone;
  for (const auto& [name, bytes] : files) {
    if (equalIgnoringCase(name, key)) {
      key = name;
      return FailureCode::kNone;
    }
  }
  return mustExist ? FailureCode::kFileNotFound : FailureCode::kNone;
}

Opened<InputFile> MemoryFileSystem::openForReading(std::string_view dosPath) {
  note("open " + std::string(dosPath));
  std::string key;
  if (const FailureCode failure = locate(dosPath, key, true); failure != FailureCode::kNone) {
    return {nullptr, failure};
  }
  if (const FailureCode fault = failureOfNextOperation(); fault != FailureCode::kNone) return {nullptr, fault};
  return {std::make_unique<MemoryInputFile>(*this, key, files[key]), FailureCode::kNone};
}

Opened<OutputFile> MemoryFileSystem::createForWriting(std::string_view dosPath) {
  note("create " + std::string(dosPath));
  std::string key;
  if (const FailureCode failure = locate(dosPath, key, false); failure != FailureCode::kNone) {
    return {nullptr, failure};
  }
  if (openInputs.count(key) != 0) return {nullptr, FailureCode::kFileAlreadyOpen};
  if (const FailureCode fault = failureOfNextOperation(); fault != FailureCode::kNone) return {nullptr, fault};
  return {std::make_unique<MemoryOutputFile>(*this, key), FailureCode::kNone};
}

}  // namespace tolva
