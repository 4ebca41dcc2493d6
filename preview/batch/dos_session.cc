/*
 * Follows the drive, folders and PATH of a DOS session and finds the programs its commands name.
 * changeFolder and setPath update the session; findProgram reads it, looking in the folder a word
 * names or else in the current folder and along PATH. programPresence and presenceOf turn such
 * lookups into there, missing or unknown, and say missing only where the mounted drives can settle
 * it. Host files are reached through DosDrives alone.
 */
#include "preview/batch/dos_session.h"

#include <array>
#include <vector>

#include "platform/ascii_text.h"

namespace tolva::preview {
namespace {

// The extensions 4DOS tries for a program named without one, in its order.
constexpr std::array<std::string_view, 4> kProgramExtensions = {".com", ".exe", ".btm", ".bat"};

// The dot is part of the extension, so a name that ends in a dot has the extension "." and counts
// as having one.
std::string_view extensionOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

bool hasFolderPart(std::string_view word) { return word.find_first_of("\\/:") != std::string_view::npos; }

// The program of that name in the folder, trying the extensions when it has
// none.
std::optional<FoundProgram> findIn(const DosDrives& drives, const DosFolder& folder, std::string_view name) {
  auto tryName = [&](std::string candidate) -> std::optional<FoundProgram> {
    // The description is looked for before the program itself, and the result keeps the .btm name
    // while its host path is the .mnu file. With "games", games.com and games.exe are still tried
    // first, then games.mnu in place of games.btm.
    if (drives.descriptionsStandIn() && extensionOf(lowerCased(candidate)) == ".btm") {
      const std::string description = candidate.substr(0, candidate.size() - 4) + ".mnu";
      const HostEntry entry = drives.find(folder, description);
      if (entry.kind == HostEntry::Kind::kFile) return FoundProgram{folder, lowerCased(candidate), entry.path, true};
    }
    const HostEntry entry = drives.find(folder, candidate);
    if (entry.kind != HostEntry::Kind::kFile) return std::nullopt;
    return FoundProgram{folder, lowerCased(candidate), entry.path};
  };
  // A name with an extension is tried as it stands and no other extension is added to it.
  if (!extensionOf(name).empty()) return tryName(std::string(name));
  for (const std::string_view extension : kProgramExtensions) {
    if (auto found = tryName(std::string(name) + std::string(extension))) return found;
  }
  return std::nullopt;
}

std::string extensionsTried(std::string_view name) {
  return extensionOf(name).empty() ? " (.com, .exe, .btm or .bat)" : "";
}

// The folders of PATH, as DOS reads them from the current drive.
std::vector<DosFolder> pathFolders(const DosSession& session) {
  std::vector<DosFolder> folders;
  if (!session.path) return folders;
  std::string_view rest = *session.path;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find(';'), rest.size());
    const std::string_view entry = trimmedOfBlanks(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (entry.empty()) continue;
    DosPathPlace place = dosPathPlace(entry, session.drive, session.current);
    // dosPathPlace splits off the last name as if it were a file, but an entry of PATH is a
    // folder, so the name goes back on: "c:\dos" comes as the root and "dos".
    if (place.name) place.folder.names.push_back(*place.name);
    folders.push_back(place.folder);
  }
  return folders;
}

// Whether every folder a bare name is looked for in lies on a drive mounted.
bool searchIsKnown(const DosDrives& drives, const DosSession& session) {
  if (!drives.folderOf(session.drive)) return false;
  for (const DosFolder& folder : pathFolders(session)) {
    if (!drives.folderOf(folder.drive)) return false;
  }
  return true;
}

}  // namespace

DosFolder DosSession::folderOf(char letter) const {
  const auto found = current.find(raisedAscii(letter));
  // A drive not yet visited is at its root, and asking for it adds no entry to the session.
  return found == current.end() ? DosFolder{raisedAscii(letter), {}} : found->second;
}

std::string DosSession::prompt() const { return folderOf(drive).text() + ">"; }

std::string FoundProgram::dosPath() const { return folder.pathOf(name); }

bool FoundProgram::isBatchProgram() const { return namesBatchFile(name); }

bool namesBatchFile(std::string_view word) {
  const std::string extension = lowerCased(extensionOf(word));
  return extension == ".btm" || extension == ".bat";
}

std::string onDriveText(const DosDrives& drives, char drive) {
  const std::string* folder = drives.folderOf(drive);
  return " on " + driveName(drive) + " (" + (folder ? *folder : std::string("not mounted")) + ")";
}

std::string notMountedText(char drive) {
  return "drive " + driveName(drive) + " is not mounted, so it is not checked (give --drive " +
         std::string(1, raisedAscii(drive)) + "=DIR)";
}

std::optional<FoundProgram> findProgram(const DosDrives& drives, const DosSession& session, std::string_view word,
                                        std::string& why, WarningCode& code) {
  // This is set even when a program is found, so the return value alone tells success; why is
  // filled in only on failure.
  code = WarningCode::kNoSuchProgram;
  // A word with a folder or drive in it is looked for in that one place, and PATH is not used.
  if (hasFolderPart(word)) {
    const DosPathPlace place = dosPathPlace(word, session.drive, session.current);
    const std::string shown = place.folder.pathOf(place.name.value_or(""));
    if (!drives.folderOf(place.folder.drive)) {
      why = shown + ": " + notMountedText(place.folder.drive);
      code = WarningCode::kDriveNotMounted;
      return std::nullopt;
    }
    if (place.name) {
      if (auto found = findIn(drives, place.folder, *place.name)) return found;
    }
    why = shown + ": no such " + (extensionsTried(place.name.value_or("")).empty() ? "file" : "program") +
          extensionsTried(place.name.value_or("")) + onDriveText(drives, place.folder.drive);
    return std::nullopt;
  }
  const DosFolder here = session.folderOf(session.drive);
  if (drives.folderOf(here.drive)) {
    if (auto found = findIn(drives, here, word)) return found;
  }
  for (const DosFolder& folder : pathFolders(session)) {
    // Folders on drives that are not mounted are passed over without a word; programPresence uses
    // searchIsKnown to tell such a gap from a true miss.
    if (!drives.folderOf(folder.drive)) continue;
    if (auto found = findIn(drives, folder, word)) return found;
  }
  why = lowerCased(word) + ": no such program" + extensionsTried(word) + " in " + here.text();
  why += session.path ? " or along PATH " + *session.path : ", and no PATH is set (give --path)";
  return std::nullopt;
}

Presence programPresence(const DosDrives* drives, const DosSession& session, std::string_view word, bool called) {
  // A value only the DOS machine knows (%comspec%) names a program the preview cannot look up.
  if (drives == nullptr || !drives->any() || word.empty() || word.find('%') != std::string_view::npos) {
    return Presence::kUnknown;
  }
  std::string why;
  WarningCode code{};
  if (findProgram(*drives, session, word, why, code)) return Presence::kThere;
  // With only the menu's own folder mounted, a bare word not found there may be a program
  // elsewhere on the DOS machine. It counts as missing only when it is called or has a batch
  // file's extension.
  if (drives->ownFolderOnly()) return called || namesBatchFile(word) ? Presence::kMissing : Presence::kUnknown;
  if (hasFolderPart(word)) {
    const DosPathPlace place = dosPathPlace(word, session.drive, session.current);
    return drives->folderOf(place.folder.drive) ? Presence::kMissing : Presence::kUnknown;
  }
  // The search failed, which counts as missing only if each folder searched was on a mounted
  // drive.
  return searchIsKnown(*drives, session) ? Presence::kMissing : Presence::kUnknown;
}

Presence presenceOf(const DosDrives* drives, const DosPathPlace& place) {
  // Unlike programPresence, this gives no verdict at all when the one drive is the menu's own
  // folder.
  if (drives == nullptr || !drives->any() || drives->ownFolderOnly() || !drives->folderOf(place.folder.drive)) {
    return Presence::kUnknown;
  }
  // A wildcard stands for a set of files, and find looks up one literal name.
  if (place.name && place.name->find_first_of("*?") != std::string::npos) return Presence::kUnknown;
  const HostEntry entry = place.name ? drives->find(place.folder, *place.name) : drives->find(place.folder);
  return entry.kind == HostEntry::Kind::kNothing ? Presence::kMissing : Presence::kThere;
}

FolderChange changeFolder(const DosDrives* drives, DosSession& session, std::string_view name,
                          std::string_view target) {
  if (target.starts_with('/')) return {FolderChange::Kind::kOption, {}};
  DosPathPlace place = dosPathPlace(target, session.drive, session.current);
  // The last name of the target is a folder here, not a file, so it joins the others before the
  // lookup.
  if (place.name) place.folder.names.push_back(*place.name);
  FolderChange change{FolderChange::Kind::kChanged, place.folder};
  const bool driveOnly = target.size() == 2 && target[1] == ':';
  // The menu's own folder, or no drive at all, is not the DOS machine: the folder is taken to be there.
  const bool known = drives != nullptr && drives->any() && !drives->ownFolderOnly();
  if (!driveOnly && known) {
    if (!drives->folderOf(place.folder.drive)) {
      change.kind = FolderChange::Kind::kNotMounted;
    } else if (drives->find(place.folder).kind != HostEntry::Kind::kFolder) {
      change.kind = FolderChange::Kind::kMissing;
    }
  }
  // A refused change returns before the session is touched, so later commands still run from the
  // old folder.
  if (change.kind != FolderChange::Kind::kChanged) return change;
  // "cd d:" names the drive's current folder and changes nothing but CDD's drive.
  if (!driveOnly) session.current[place.folder.drive] = place.folder;
  // The name is compared as given, so it must be in lower case. From C, "cdd d:\games" sets D's
  // folder and moves to D, while "cd d:\games" sets the folder and stays on C.
  if (name == "cdd") session.drive = place.folder.drive;
  return change;
}

void setPath(DosSession& session, std::string_view value) {
  value = trimmedOfBlanks(value);
  // An empty value or a lone ";" leaves no PATH at all, which findProgram words differently from a
  // PATH that was searched in vain.
  if (value.empty() || value == ";") {
    session.path.reset();
  } else {
    session.path = std::string(value);
  }
}

}  // namespace tolva::preview
