/*
 * Turns DOS paths into keys of the disk's file map and directory set, and hands out input and
 * output objects that refer back to the disk, which must outlive them. Opening, creating and
 * identifying by path go through locate(), which settles the key or the refusal, and then work on
 * that key alone. An open input registers its key, and creating a file of that key is refused
 * until it closes. Bytes written to an output reach the map at commit().
 */
#include "platform/memory_file_system.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "platform/ascii_text.h"
#include "platform/dos_path.h"

namespace tolva {
namespace {

// Joins the components with "/": MENUS and MAIN give "/MENUS/MAIN" from the root, else
// "MENUS/MAIN". Case is left as typed, for locate() to match.
std::string normalised(std::string_view dosPath) {
  const DosPathParts parts = splitDosPath(dosPath);
  std::string key = parts.fromRoot ? "/" : "";
  for (std::size_t i = 0; i < parts.components.size(); ++i) {
    if (i > 0) key += '/';
    key += withoutTrailingDot(parts.components[i]);
  }
  return key;
}

// Reads the file's bytes as they are on the disk at each call, as a host
// shows an open file that another program writes; a file removed while open
// keeps the bytes it had when it was opened.
class MemoryInputFile final : public InputFile {
 public:
  MemoryInputFile(MemoryFileSystem& disk, std::string key, std::string bytes)
      : disk_(disk), key_(std::move(key)), opened_(std::move(bytes)) {
    // Registers key_, not key, which has been moved from by now. The destructor takes away one
    // registration of the same key.
    disk_.inputOpened(key_);
  }
  ~MemoryInputFile() override { disk_.inputClosed(key_); }

  ReadResult read(std::span<char> buffer) override {
    const ReadResult got = copyOut(pos_, buffer);
    pos_ += got.count;
    return got;
  }

  ReadResult readAt(std::uint64_t offset, std::span<char> buffer) override { return copyOut(offset, buffer); }

  VersionResult version() override { return {MemoryFileSystem::versionOf(contents()), FailureCode::kNone}; }

  FileIdentity identity() const override { return MemoryFileSystem::identityOf(key_); }

 private:
  const std::string& contents() const {
    const auto found = disk_.files.find(key_);
    return found == disk_.files.end() ? opened_ : found->second;
  }

  ReadResult copyOut(std::uint64_t offset, std::span<char> buffer) const {
    const std::string& bytes = contents();
    // Also keeps the subtraction below from wrapping round: offset 10 in a file of 8 bytes gives a
    // count of 0, which means the end.
    if (offset >= bytes.size()) return {};
    const std::size_t count = std::min(buffer.size(), bytes.size() - static_cast<std::size_t>(offset));
    std::copy_n(bytes.data() + offset, count, buffer.data());
    return {count, FailureCode::kNone};
  }

  MemoryFileSystem& disk_;
  std::string key_;
  std::string opened_;
  std::uint64_t pos_ = 0;
};

class MemoryOutputFile final : public OutputFile {
 public:
  MemoryOutputFile(MemoryFileSystem& disk, std::string key) : disk_(disk), key_(std::move(key)) {}

  FailureCode write(std::string_view bytes) override {
    pending_.append(bytes);
    return FailureCode::kNone;
  }

  // Puts all the pending bytes in the map at once; an output destroyed before this leaves the map
  // as it was. An input of the same key opened since the output was created sees the new bytes
  // from its next read, because it looks the key up each time.
  FailureCode commit() override {
    disk_.files[key_] = pending_;
    return FailureCode::kNone;
  }

 private:
  MemoryFileSystem& disk_;
  std::string key_;
  std::string pending_;
};

}  // namespace

// The disk seen from a folder of it.
class MemoryFolderView final : public FileSystem {
 public:
  MemoryFolderView(MemoryFileSystem& disk, std::string base) : disk_(disk), base_(std::move(base)) {}
  Opened<InputFile> openForReading(std::string_view dosPath) override { return disk_.openForReadingIn(base_, dosPath); }
  Opened<OutputFile> createForWriting(std::string_view dosPath) override {
    return disk_.createForWritingIn(base_, dosPath);
  }
  std::optional<FileIdentity> identify(std::string_view dosPath) override { return disk_.identifyIn(base_, dosPath); }
  std::unique_ptr<FileSystem> fromFolder(const std::string& hostFolder) override {
    // With an empty base_ the joined path begins with "/", which the disk's fromFolder drops as an
    // empty name, so the folder stays relative.
    return disk_.fromFolder(base_ + "/" + hostFolder);
  }

 private:
  MemoryFileSystem& disk_;
  std::string base_;
};

// Rebuilds the folder's key from its names, without empty ones and ".": "./my menus//a/" becomes
// "my menus/a".
std::unique_ptr<FileSystem> MemoryFileSystem::fromFolder(const std::string& hostFolder) {
  std::string base;
  for (std::string_view rest = hostFolder; !rest.empty();) {
    const std::size_t end = std::min(rest.find('/'), rest.size());
    const std::string_view name = rest.substr(0, end);
    if (!name.empty() && name != ".") base += (base.empty() ? "" : "/") + std::string(name);
    // The last name may have no "/" after it; the limit keeps remove_prefix within the text and
    // leaves rest empty, which ends the loop.
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return std::make_unique<MemoryFolderView>(*this, std::move(base));
}

// On success key is the spelling to use in the map. With "MAIN.BAS" on the disk, "main.bas" yields
// "MAIN.BAS", so creating it replaces that file instead of adding a second one. When nothing
// matches and mustExist is false, key stays as typed and names the new file.
FailureCode MemoryFileSystem::locate(std::string_view base, std::string_view dosPath, std::string& key,
                                     bool mustExist) {
  if (const FailureCode bad = checkDosPath(dosPath); bad != FailureCode::kNone) return bad;
  key = normalised(dosPath);
  if (!base.empty() && !key.starts_with('/')) key = std::string(base) + "/" + key;
  const auto slash = key.rfind('/');
  const std::string parent = slash == std::string::npos ? "" : key.substr(0, slash);
  // An empty parent is the current folder or, for a key such as "/A", the root; neither needs an
  // entry in directories.
  if (!parent.empty() && parent != "/" && directories.count(parent) == 0) {
    return FailureCode::kPathNotFound;
  }
  if (directories.count(key) != 0) return FailureCode::kPathFileAccessError;
  if (files.count(key) != 0) return FailureCode::kNone;
  // Reached only without an exact match, so a file spelled exactly as asked wins over one that
  // differs in case. Among several the first in key order is taken.
  for (const auto& [name, bytes] : files) {
    if (equalIgnoringCase(name, key)) {
      key = name;
      return FailureCode::kNone;
    }
  }
  return mustExist ? FailureCode::kFileNotFound : FailureCode::kNone;
}

Opened<InputFile> MemoryFileSystem::openForReading(std::string_view dosPath) { return openForReadingIn({}, dosPath); }
Opened<OutputFile> MemoryFileSystem::createForWriting(std::string_view dosPath) {
  return createForWritingIn({}, dosPath);
}
std::optional<FileIdentity> MemoryFileSystem::identify(std::string_view dosPath) { return identifyIn({}, dosPath); }

Opened<InputFile> MemoryFileSystem::openForReadingIn(std::string_view base, std::string_view dosPath) {
  std::string key;
  if (const FailureCode failure = locate(base, dosPath, key, true); failure != FailureCode::kNone) {
    return {nullptr, failure};
  }
  return openKey(key);
}

Opened<InputFile> MemoryFileSystem::openKey(const std::string& key) {
  const auto found = files.find(key);
  if (found == files.end()) return {nullptr, FailureCode::kFileNotFound};
  return {std::make_unique<MemoryInputFile>(*this, key, found->second), FailureCode::kNone};
}

Opened<OutputFile> MemoryFileSystem::createForWritingIn(std::string_view base, std::string_view dosPath) {
  std::string key;
  if (const FailureCode failure = locate(base, dosPath, key, false); failure != FailureCode::kNone) {
    return {nullptr, failure};
  }
  return createKey(key);
}

// The registrations form a multiset, so a file opened twice stays refused until both inputs have
// closed. Outputs are not registered: two may be pending for one key, and the later commit() wins.
Opened<OutputFile> MemoryFileSystem::createKey(const std::string& key) {
  if (openInputs_.contains(key)) return {nullptr, FailureCode::kFileAlreadyOpen};
  return {std::make_unique<MemoryOutputFile>(*this, key), FailureCode::kNone};
}

std::optional<FileIdentity> MemoryFileSystem::identifyIn(std::string_view base, std::string_view dosPath) {
  std::string key;
  if (locate(base, dosPath, key, true) != FailureCode::kNone) return std::nullopt;
  return identityOf(key);
}

// Rests on the key and not on the contents, so it stays the same when the file is rewritten. Equal
// identities need equal spelling, which locate() provides by returning the map's own key.
FileIdentity MemoryFileSystem::identityOf(const std::string& key) { return FileIdentity{0, std::hash<std::string>{}(key)}; }

FileVersion MemoryFileSystem::versionOf(const std::string& bytes) {
  FileVersion version;
  version.size = bytes.size();
  version.marks[0] = std::hash<std::string>{}(bytes);
  return version;
}

}  // namespace tolva
