/*
 * Maps host paths onto the keys of a disk in memory and answers from its file map and directory
 * set. A path first becomes a key through keyOf(): relative to the working folder for what lies
 * below it, absolute for the rest. kindOf() then classifies the key, and the read and write
 * refusals build on it, so that the disk is touched only after they pass. hostPathOf() leads back
 * from a key to the path that callers see.
 */
#include "platform/memory_host_files.h"

#include <vector>

#include "platform/ascii_text.h"

namespace tolva {
namespace {

// "m/a" gives "m", "/a" gives "/", and "a" gives the empty key, which is the working folder.
std::string parentOf(const std::string& key) {
  const std::size_t slash = key.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : key.substr(0, slash);
}

// Whether key names an entry right in the folder with folderKey.
bool isBelow(const std::string& key, const std::string& folderKey) {
  if (folderKey.empty()) return !key.empty() && key.find('/') == std::string::npos;
  // Where the entry's own name begins: 2 for "m/a" in folder "m", but 1 below "/", whose key is
  // itself the separator. Testing for "/" just before it keeps "m2/a" out of folder "m".
  const std::size_t start = folderKey == "/" ? 1 : folderKey.size() + 1;
  return key.size() > start && key.starts_with(folderKey) && key[start - 1] == '/' &&
         key.find('/', start) == std::string::npos;
}

// An absolute path with "." left out and ".." taken as a step up.
std::string normalised(std::string_view path) {
  std::vector<std::string_view> names;
  while (!path.empty()) {
    const std::size_t end = std::min(path.find('/'), path.size());
    const std::string_view name = path.substr(0, end);
    if (name == "..") {
      // A step up from the root stays at the root: "/a/../../b" becomes "/b".
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    path.remove_prefix(std::min(end + 1, path.size()));
  }
  std::string normal;
  for (const std::string_view name : names) normal += "/" + std::string(name);
  return normal.empty() ? "/" : normal;
}

}  // namespace

// With working folder "/work", "a/../b" gives "b", "/work" gives the empty key and "/work2/b"
// stays whole, because the prefix is compared with its "/". The comparison is by text, so
// workingFolder_ must itself be absolute and normalised.
std::string MemoryHostFiles::keyOf(std::string_view path) const {
  const std::string absolute = normalised(path.starts_with('/') ? std::string(path) : workingFolder_ + "/" + std::string(path));
  if (absolute == workingFolder_) return {};
  // The general test below would look for "//" here and match nothing.
  if (workingFolder_ == "/") return absolute.substr(1);
  if (absolute.starts_with(workingFolder_ + "/")) return absolute.substr(workingFolder_.size() + 1);
  return absolute;
}

std::string MemoryHostFiles::hostPathOf(const std::string& key) const {
  if (key.empty()) return workingFolder_;
  if (key.starts_with('/')) return key;
  return (workingFolder_ == "/" ? "/" : workingFolder_ + "/") + key;
}

HostEntry::Kind MemoryHostFiles::kindOf(const std::string& key) const {
  // The working folder and the root exist without an entry in directories.
  if (key.empty() || key == "/" || disk_.directories.contains(key)) return HostEntry::Kind::kFolder;
  if (disk_.files.contains(key)) return HostEntry::Kind::kFile;
  return HostEntry::Kind::kNothing;
}

HostEntry MemoryHostFiles::entryOf(const std::string& key) const {
  const HostEntry::Kind kind = kindOf(key);
  if (kind == HostEntry::Kind::kNothing) return {};
  return {kind, hostPathOf(key)};
}

// With a file "a", reading "a/b" gives kPathNotFound; with no "a" at all it gives kFileNotFound.
FailureCode MemoryHostFiles::readRefusal(const std::string& key) const {
  switch (kindOf(key)) {
    case HostEntry::Kind::kNothing:
      // As on a host: a file taken for a folder is a path that is not there.
      return kindOf(parentOf(key)) == HostEntry::Kind::kFile ? FailureCode::kPathNotFound
                                                              : FailureCode::kFileNotFound;
    case HostEntry::Kind::kFile: return FailureCode::kNone;
    default: return FailureCode::kPathFileAccessError;
  }
}

FailureCode MemoryHostFiles::writeRefusal(const std::string& key) const {
  // Must come first: the empty key and "/" are their own parents, so the next test would let them
  // pass as files to write.
  if (kindOf(key) == HostEntry::Kind::kFolder) return FailureCode::kPathFileAccessError;
  if (kindOf(parentOf(key)) != HostEntry::Kind::kFolder) return FailureCode::kPathNotFound;
  return FailureCode::kNone;
}

HostFileRead MemoryHostFiles::readStart(const std::string& path, std::size_t limit) {
  const std::string key = keyOf(path);
  if (const FailureCode refused = readRefusal(key); refused != FailureCode::kNone) return {{}, 0, refused};
  // at() finds the key, since readRefusal() returns kNone only for one in the file map.
  const std::string& bytes = disk_.files.at(key);
  return {bytes.substr(0, limit), bytes.size(), FailureCode::kNone};
}

Opened<InputFile> MemoryHostFiles::openForReading(const std::string& path) {
  const std::string key = keyOf(path);
  if (const FailureCode refused = readRefusal(key); refused != FailureCode::kNone) return {nullptr, refused};
  return disk_.openKey(key);
}

FailureCode MemoryHostFiles::writeWhole(const std::string& path, std::string_view bytes) {
  const std::string key = keyOf(path);
  if (const FailureCode refused = writeRefusal(key); refused != FailureCode::kNone) return refused;
  disk_.files[key] = std::string(bytes);
  return FailureCode::kNone;
}

Opened<OutputFile> MemoryHostFiles::createForWriting(const std::string& path) {
  const std::string key = keyOf(path);
  if (const FailureCode refused = writeRefusal(key); refused != FailureCode::kNone) return {nullptr, refused};
  return disk_.createKey(key);
}

std::optional<FileIdentity> MemoryHostFiles::identify(const std::string& path) {
  const std::string key = keyOf(path);
  // Refuses only what is not there, so a folder has an identity too.
  if (kindOf(key) == HostEntry::Kind::kNothing) return std::nullopt;
  return MemoryFileSystem::identityOf(key);
}

std::optional<FileVersion> MemoryHostFiles::versionOf(const std::string& path) {
  const auto found = disk_.files.find(keyOf(path));
  if (found == disk_.files.end()) return std::nullopt;
  return MemoryFileSystem::versionOf(found->second);
}

HostEntry MemoryHostFiles::locate(const std::string& path) { return entryOf(keyOf(path)); }

HostEntry MemoryHostFiles::findEntry(const std::string& folder, std::string_view name) {
  // A name with "/" in it would lead out of this folder's own entries.
  if (name.empty() || name.find('/') != std::string_view::npos) return {};
  const std::string folderKey = keyOf(folder);
  if (kindOf(folderKey) != HostEntry::Kind::kFolder) return {};
  // As on a host, the name is joined to the folder as it stands.
  if (const HostEntry exact = entryOf(keyOf(folder + "/" + std::string(name))); exact.kind != HostEntry::Kind::kNothing) {
    return exact;
  }
  // Else the first, in byte order, that differs only in the case of A-Z.
  std::optional<std::string> match;
  for (std::string& each : folderNames(folder)) {
    // folderNames() promises no order, so the smallest match is kept: of "MAIN.BAS" and "Main.bas"
    // it is "MAIN.BAS". The name is moved only after both comparisons have read it.
    if (equalIgnoringCase(each, name) && (!match || each < *match)) match = std::move(each);
  }
  return match ? entryOf(keyOf(folder + "/" + *match)) : HostEntry{};
}

// Lists just the keys that have an entry of their own: a file "m/x" does not make "m" appear
// unless directories holds it.
std::vector<std::string> MemoryHostFiles::folderNames(const std::string& folder) {
  std::vector<std::string> names;
  const std::string folderKey = keyOf(folder);
  if (kindOf(folderKey) != HostEntry::Kind::kFolder) return names;
  const auto add = [&](const std::string& key) {
    if (isBelow(key, folderKey)) names.push_back(key.substr(key.rfind('/') + 1));
  };
  for (const auto& [key, bytes] : disk_.files) add(key);
  for (const std::string& key : disk_.directories) add(key);
  return names;
}

}  // namespace tolva
