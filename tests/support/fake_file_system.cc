/*
 * Keeps a disk in memory: a DOS path becomes a key of the files map, and the files handed out log
 * their work under that key. Reading works on a copy of the bytes taken at the open, and written
 * bytes reach the map only at commit. The files handed out hold a reference to the disk, so it
 * must outlive them.
 */
#include "tests/support/fake_file_system.h"

#include <algorithm>

#include "platform/ascii_text.h"
#include "platform/dos_path.h"

namespace tolva::testing {
namespace {

// Joins the path's components with '/', each without its trailing dot: SUB and "MAIN." from the
// root give "/SUB/MAIN".
std::string normalised(std::string_view dosPath) {
  const DosPathParts parts = splitDosPath(dosPath);
  std::string key = parts.fromRoot ? "/" : "";
  for (std::size_t i = 0; i < parts.components.size(); ++i) {
    if (i > 0) key += '/';
    key += withoutTrailingDot(parts.components[i]);
  }
  return key;
}

class FakeInputFile final : public InputFile {
 public:
  FakeInputFile(FakeFileSystem& disk, std::string key, std::string bytes)
      : disk_(disk), key_(std::move(key)), bytes_(std::move(bytes)) {
    disk_.opened(1);
    disk_.openInputs.insert(key_);
  }
  ~FakeInputFile() override {
    disk_.log.push_back("close " + key_);
    disk_.opened(-1);
    // Erasing through the iterator removes a single entry, where erasing by key would remove every
    // equal one.
    disk_.openInputs.erase(disk_.openInputs.find(key_));
  }

  ReadResult read(std::span<char> buffer) override {
    disk_.log.push_back("read " + key_);
    FailureCode fault{};
    if (disk_.injectFault(fault)) return {0, fault};
    // With 10 bytes, a readChunk of 4 and a buffer of 8, reads give 4, 4, 2 and then 0, which is
    // the end of the file and no failure.
    const std::size_t count = std::min({buffer.size(), disk_.readChunk, bytes_.size() - pos_});
    std::copy_n(bytes_.data() + pos_, count, buffer.data());
    pos_ += count;
    return {count, FailureCode::kNone};
  }

 private:
  FakeFileSystem& disk_;
  std::string key_;
  std::string bytes_;
  std::size_t pos_ = 0;
};

class FakeOutputFile final : public OutputFile {
 public:
  FakeOutputFile(FakeFileSystem& disk, std::string key) : disk_(disk), key_(std::move(key)) {
    disk_.opened(1);
  }
  ~FakeOutputFile() override {
    if (!committed_) disk_.log.push_back("abandon " + key_);
    disk_.opened(-1);
  }

  FailureCode write(std::string_view bytes) override {
    disk_.log.push_back("write " + key_);
    FailureCode fault{};
    if (disk_.injectFault(fault)) return fault;
    // A write that does not fit still keeps what does: with a capacity of 10 and 8 bytes pending,
    // 5 more leave 10 pending and report the disk full.
    if (pending_.size() + bytes.size() > disk_.diskCapacity) {
      pending_.append(bytes.substr(0, disk_.diskCapacity - pending_.size()));
      return FailureCode::kDiskFull;
    }
    pending_.append(bytes);
    return FailureCode::kNone;
  }

  FailureCode commit() override {
    disk_.log.push_back("commit " + key_);
    FailureCode fault{};
    // A fault here leaves the map's old contents in place, and the destructor then logs the file
    // as abandoned.
    if (disk_.injectFault(fault)) return fault;
    disk_.files[key_] = pending_;
    committed_ = true;
    return FailureCode::kNone;
  }

 private:
  FakeFileSystem& disk_;
  std::string key_;
  std::string pending_;
  bool committed_ = false;
};

}  // namespace

// Counts the operation even when no fault is set. With failAt 3 the third call fails and the
// fourth succeeds again; out is written only on a fault.
bool FakeFileSystem::injectFault(FailureCode& out) {
  ++operations_;
  if (failAt == 0 || operations_ != failAt) return false;
  out = failWith;
  return true;
}

FailureCode FakeFileSystem::locate(std::string_view dosPath, std::string& key, bool mustExist) {
  if (const FailureCode bad = checkDosPath(dosPath); bad != FailureCode::kNone) return bad;
  key = normalised(dosPath);
  const auto slash = key.rfind('/');
  // Both "MAIN.MNU" and "/MAIN.MNU" give an empty parent, which needs no entry in directories;
  // "/SUB/MAIN.MNU" needs "/SUB".
  const std::string parent = slash == std::string::npos ? "" : key.substr(0, slash);
  if (!parent.empty() && parent != "/" && directories.count(parent) == 0) {
    return FailureCode::kPathNotFound;
  }
  if (directories.count(key) != 0) return FailureCode::kPathFileAccessError;
  if (files.count(key) != 0) return FailureCode::kNone;
  for (const auto& [name, bytes] : files) {
    if (equalIgnoringCase(name, key)) {
      // The stored spelling replaces the one asked for, so that creating "main.mnu" over
      // "MAIN.MNU" overwrites that entry and does not add a second.
      key = name;
      return FailureCode::kNone;
    }
  }
  return mustExist ? FailureCode::kFileNotFound : FailureCode::kNone;
}

Opened<InputFile> FakeFileSystem::openForReading(std::string_view dosPath) {
  const std::string path(dosPath);
  // Runs before the lookup, so this open already sees what the hook changes.
  if (beforeOpen) beforeOpen(path);
  log.push_back("open " + path);
  std::string key;
  if (const FailureCode failure = locate(dosPath, key, true); failure != FailureCode::kNone) {
    return {nullptr, failure};
  }
  FailureCode fault{};
  if (injectFault(fault)) return {nullptr, fault};
  return {std::make_unique<FakeInputFile>(*this, key, files[key]), FailureCode::kNone};
}

Opened<OutputFile> FakeFileSystem::createForWriting(std::string_view dosPath) {
  log.push_back("create " + std::string(dosPath));
  std::string key;
  if (const FailureCode failure = locate(dosPath, key, false); failure != FailureCode::kNone) {
    return {nullptr, failure};
  }
  // Checked after locate has settled the spelling, so a file open for reading is recognised in
  // another letter case too. This refusal uses up no operation number.
  if (openInputs.count(key) != 0) return {nullptr, FailureCode::kFileAlreadyOpen};
  FailureCode fault{};
  if (injectFault(fault)) return {nullptr, fault};
  return {std::make_unique<FakeOutputFile>(*this, key), FailureCode::kNone};
}

}  // namespace tolva::testing
