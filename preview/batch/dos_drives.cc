/*
 * Maps DOS drives to host folders and translates paths both ways. dosPathPlace works on text alone
 * and resolves a DOS path to a drive, folder names and a last name; DosDrives::find then walks
 * those names down from the drive's host folder, and placeOf goes the other way from a host file.
 * Lookups share folderNames_, a cache of folder listings that stays as first read until
 * forgetFolders. Drive letters are raised to upper case before they serve as keys.
 */
#include "preview/batch/dos_drives.h"

#include <map>

#include "platform/ascii_text.h"
#include "platform/dos_path.h"

namespace tolva::preview {
namespace {

bool isDriveLetter(char c) { return isAsciiLetter(c); }

// The separator a located host path uses between its folders.
std::string hostSeparatorOf(const std::string& path) { return path.find('\\') != std::string::npos ? "\\" : "/"; }

// Whether path is folder or lies below it, by its names.
bool liesBelow(const std::string& path, const std::string& folder) {
  if (path == folder) return true;
  const bool endsAtSeparator = folder.ends_with('/') || folder.ends_with('\\');
  // The separator belongs to the prefix, or "/home/dos2" would count as lying below "/home/dos".
  const std::string prefix = endsAtSeparator ? folder : folder + hostSeparatorOf(folder);
  if (!path.starts_with(prefix)) return false;
  // No name below it climbs back up.
  for (std::string_view rest = std::string_view(path).substr(prefix.size()); !rest.empty();) {
    const std::size_t end = std::min(rest.find_first_of("/\\"), rest.size());
    if (rest.substr(0, end) == "..") return false;
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return true;
}

}  // namespace

std::string DosFolder::text() const {
  std::string path = lowerCased(driveName(drive)) + "\\";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) path += '\\';
    path += lowerCased(names[i]);
  }
  return path;
}

std::string DosFolder::pathOf(std::string_view name) const {
  std::string path = text();
  // text() ends with a backslash for the root but not for a deeper folder, so one is added only
  // when there are names: "c:\" + "a.btm", but "c:\wp51" + "\" + "a.btm".
  if (!names.empty()) path += '\\';
  return path + lowerCased(name);
}

std::string driveName(char drive) { return std::string(1, raisedAscii(drive)) + ":"; }

std::optional<std::string> DosDrives::mount(std::string_view mapping) {
  // The drive as DOS writes it, with its colon, is the drive too: C:=DIR.
  const std::size_t equals = mapping.size() > 1 && mapping[1] == ':' ? 2 : 1;
  // At least one character must follow the "=": "C=D" has equals at 1 and needs three characters,
  // "C:=D" has it at 2 and needs four.
  if (mapping.size() < equals + 2 || !isDriveLetter(mapping[0]) || mapping[equals] != '=') {
    return "--drive takes a drive letter, = and a folder (C=DIR), not " + std::string(mapping);
  }
  const std::string folder(mapping.substr(equals + 1));
  const HostEntry found = files_.locate(folder);
  if (found.kind != HostEntry::Kind::kFolder) return "--drive " + std::string(mapping) + ": no folder " + folder;
  // The path that locate gives is kept, not the text of the mapping, because placeOf and find
  // compare it with other located paths. A later mount of the same letter replaces it.
  folders_[raisedAscii(mapping[0])] = found.path;
  return std::nullopt;
}

bool DosDrives::mountFolderOf(std::string_view hostPath) {
  const std::size_t slash = hostPath.find_last_of("/\\");
  // A bare file name lies in ".", and a file directly in the root keeps its one separator, as an
  // empty folder name would not mean the root.
  const std::string folder = slash == std::string_view::npos ? std::string(".")
                             : slash == 0                     ? std::string(hostPath.substr(0, 1))
                                                              : std::string(hostPath.substr(0, slash));
  return mountOwnFolder(folder);
}

bool DosDrives::mountOwnFolder(const std::string& hostFolder) {
  if (any()) return false;
  // mount leaves this flag as it is, so drives given with --drive must be mounted before this is
  // called; any() then turns this call into a no-op.
  ownFolderOnly_ = !mount("C=" + hostFolder).has_value();
  return ownFolderOnly_;
}

std::optional<std::string> DosDrives::mountAll(const std::vector<std::string>& mappings) {
  std::map<char, std::string_view> given;  // each drive's mapping, by its letter
  for (const std::string& mapping : mappings) {
    // mount comes first because it checks the text: after it, mapping[0] is known to be a letter.
    // Mappings before a refused one stay mounted.
    if (std::optional<std::string> refused = mount(mapping)) return refused;
    // A drive is one folder: a second one for it is a slip, not a change of mind.
    const auto [first, added] = given.emplace(raisedAscii(mapping[0]), mapping);
    if (!added) {
      return "--drive " + driveName(mapping[0]) + " is given twice (" + std::string(first->second) + ", then " +
             mapping + "): give each drive one folder";
    }
  }
  return std::nullopt;
}

const std::string* DosDrives::folderOf(char drive) const {
  const auto found = folders_.find(raisedAscii(drive));
  return found == folders_.end() ? nullptr : &found->second;
}

char DosDrives::firstDrive() const {
  // The map is ordered by letter, so without C the lowest letter mounted is the answer.
  if (folders_.empty() || folders_.contains('C')) return 'C';
  return folders_.begin()->first;
}

std::optional<DosPathPlace> DosDrives::placeOf(const std::string& hostPath) const {
  // A host path may separate its folders with "\\" (Windows) or "/".
  const std::size_t slash = hostPath.find_last_of("/\\");
  const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
  const std::string name = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
  // Only the parent is looked up on the host, which is why the file itself need not exist.
  const HostEntry folder = files_.locate(parent);
  if (folder.kind != HostEntry::Kind::kFolder || name.empty()) return std::nullopt;
  // Drives are tried by letter and the first that holds the folder wins, even if a later one is
  // mounted deeper. With C on /dos and D on /dos/games, /dos/games/a.mnu becomes c:\games\a.mnu.
  for (const auto& [drive, mounted] : folders_) {
    const bool endsAtSeparator = mounted.ends_with('/') || mounted.ends_with('\\');
    const std::string root = endsAtSeparator ? mounted : mounted + hostSeparatorOf(mounted);
    if (folder.path != mounted && !folder.path.starts_with(root)) continue;
    DosPathPlace place{DosFolder{drive, {}}, lowerCased(name)};
    if (folder.path != mounted) {
      for (std::string_view rest = std::string_view(folder.path).substr(root.size()); !rest.empty();) {
        const std::size_t end = std::min(rest.find_first_of("/\\"), rest.size());
        place.folder.names.push_back(lowerCased(rest.substr(0, end)));
        rest.remove_prefix(std::min(end + 1, rest.size()));
      }
    }
    return place;
  }
  return std::nullopt;
}

HostEntry DosDrives::find(const DosFolder& folder, std::optional<std::string_view> name) const {
  const std::string* root = folderOf(folder.drive);
  if (root == nullptr) return {};
  HostEntry at{HostEntry::Kind::kFolder, *root};
  std::vector<std::string_view> names(folder.names.begin(), folder.names.end());
  if (name) names.push_back(*name);
  // Each round looks up one name in the folder the last round found, so a file or a missing entry
  // in the middle of the path ends the walk with nothing. Only the last name may be a file.
  for (const std::string_view each : names) {
    // "." and ".." are gone from a place already; dots alone are no name.
    if (at.kind != HostEntry::Kind::kFolder || isDotsAlone(each) || each == "." || each == "..") return {};
    const std::string* hostName = hostNameIn(at.path, withoutTrailingDot(each));
    if (hostName == nullptr) return {};
    at = files_.findEntry(at.path, *hostName);
    // Whatever the host makes of a name, the lookup stays below the drive's folder.
    if (at.kind != HostEntry::Kind::kNothing && !liesBelow(at.path, *root)) return {};
  }
  return at;
}

// The pointer returned leads into the cache and is good until forgetFolders clears it; reading
// further folders does not move the entries.
const std::string* DosDrives::hostNameIn(const std::string& folder, std::string_view name) const {
  auto names = folderNames_.find(folder);
  if (names == folderNames_.end()) {
    FolderNames read;
    for (std::string& each : files_.folderNames(folder)) {
      const auto [kept, added] = read.exact.insert(std::move(each));
      auto& first = read.byLowerCase[lowerCased(*kept)];
      // Names that differ only in case share a key, and the smallest in byte order is kept,
      // whatever order the host lists them in: "README" wins over "Readme".
      if (first.empty() || *kept < first) first = *kept;
    }
    names = folderNames_.emplace(folder, std::move(read)).first;
  }
  const auto exact = names->second.exact.find(std::string(name));
  if (exact != names->second.exact.end()) return &*exact;
  const auto folded = names->second.byLowerCase.find(lowerCased(name));
  return folded == names->second.byLowerCase.end() ? nullptr : &folded->second;
}

DosPathPlace dosPathPlace(std::string_view path, char currentDrive, const std::map<char, DosFolder>& current) {
  char drive = raisedAscii(currentDrive);
  if (path.size() >= 2 && isDriveLetter(path[0]) && path[1] == ':') {
    drive = raisedAscii(path[0]);
    path.remove_prefix(2);
  }
  const DosPathParts parts = splitDosPath(path);
  DosPathPlace place{DosFolder{drive, {}}, std::nullopt};
  if (!parts.fromRoot) {
    // A drive with no current folder recorded starts at its root. The keys of current must be
    // upper case, as drive is.
    const auto found = current.find(drive);
    if (found != current.end()) place.folder = found->second;
  }
  std::vector<std::string>& names = place.folder.names;
  // Names pile up on the starting folder and ".." takes the last one off; at the root it has
  // nothing to take. From c:\wp51, "x\..\y" goes through wp51, x, then wp51, then wp51, y, and the
  // final y is split off below as the name.
  for (const std::string_view component : parts.components) {
    if (component == ".") continue;
    if (component == "..") {
      // Dots alone are no name, and nothing after them leads anywhere.
      if (!names.empty() && !isDotsAlone(names.back())) names.pop_back();
      continue;
    }
    names.emplace_back(component);
  }
  // A path that ends with a separator, ".", or ".." names a folder.
  const bool endsAtFolder = parts.components.empty() || path.ends_with('\\') || path.ends_with('/') ||
                            parts.components.back() == "." || parts.components.back() == "..";
  if (!endsAtFolder && !names.empty()) {
    place.name = names.back();
    names.pop_back();
  }
  return place;
}

}  // namespace tolva::preview
