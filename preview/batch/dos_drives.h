// DOS drive letters mounted on host folders, as DOSBox's mount puts a
// folder on a drive ("--drive C=/home/u/dos"), and DOS paths found on them
// as DOS finds names: component by component, an exact match first, else one
// that differs only in the case of A-Z.
#pragma once

#include <map>
#include <set>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_files.h"

namespace tolva::preview {

// A folder on a DOS drive: the drive letter (upper case) and the names from
// its root.
struct DosFolder {
  char drive = 'C';
  std::vector<std::string> names;

  // "c:\wp51\program", "c:\" for the root: lower case, as 4DOS shows paths.
  std::string text() const;
  // The path of a name in the folder, lower case: "c:\wp51\wp.exe".
  std::string pathOf(std::string_view name) const;
  bool operator==(const DosFolder&) const = default;
};

// A path as DOS reads it against the current drive and the current folder
// of each drive: "d:x" is on drive D from its current folder, "\x" from the
// root of the current drive, "x\..\y" goes up as DOS goes up.
struct DosPathPlace {
  DosFolder folder;           // where the last name lies
  std::optional<std::string> name;  // the last name; none for a path that ends at a folder
};

class DosDrives {
 public:
  explicit DosDrives(HostFiles& files) : files_(files) {}

  // Mounts "L=DIR" or "L:=DIR" (any case of the letter); why not, when DIR
  // is no folder or the text no mapping.
  std::optional<std::string> mount(std::string_view mapping);
  // Mounts each mapping in order; why not, for the first that is refused or
  // names a drive given before.
  std::optional<std::string> mountAll(const std::vector<std::string>& mappings);
  bool any() const { return !folders_.empty(); }
  // With no drive mounted, mounts the folder of hostPath (a file) as drive
  // C, where 4DOS finds the menus a menu there starts; true when it did.
  bool mountFolderOf(std::string_view hostPath);
  // With no drive mounted, mounts hostFolder as drive C in the same way:
  // the one folder known of the DOS machine's disk. True when it did.
  bool mountOwnFolder(const std::string& hostFolder);
  // Whether the drives are only that folder, mounted for want of --drive: a
  // folder it does not hold may well be on the DOS machine.
  bool ownFolderOnly() const { return ownFolderOnly_; }
  // Each drive mounted and its absolute host folder, by letter.
  const std::map<char, std::string>& mounted() const { return folders_; }
  // The host folder mounted as the drive, or nothing.
  const std::string* folderOf(char drive) const;
  // The first drive mounted, C when it is.
  char firstDrive() const;
  // Whether a description (games.mnu) beside a batch program's place stands
  // for the program (games.btm), even where the program is there too: for
  // a menu system kept as descriptions.
  void letDescriptionsStandIn(bool standIn) { descriptionsStandIn_ = standIn; }
  bool descriptionsStandIn() const { return descriptionsStandIn_; }

  // Where a host file lies on the mounted drives (it need not exist, its
  // folder must): its folder and its name, lower case.
  std::optional<DosPathPlace> placeOf(const std::string& hostPath) const;

  // What a folder, or a file in it, is on the host; kNothing when the drive
  // is not mounted or a name is missing. Each host folder's names are read
  // once, when first looked in, so that a run that looks up many names in
  // a folder of many costs one reading of it.
  HostEntry find(const DosFolder& folder, std::optional<std::string_view> name = std::nullopt) const;
  // Reads the folders again from now on, as after a key in --live: what was
  // added or removed meanwhile is seen.
  void forgetFolders() { folderNames_.clear(); }

 private:
  // A host folder's names: each as it stands, and by its name in lower case
  // the first of them in byte order.
  struct FolderNames {
    std::set<std::string> exact;
    std::map<std::string, std::string> byLowerCase;
  };
  // The host's name in folder for a DOS name, as DOS matches names: the
  // name itself, else the first that differs only in the case of A-Z.
  const std::string* hostNameIn(const std::string& folder, std::string_view name) const;

  HostFiles& files_;
  mutable std::map<std::string, FolderNames> folderNames_;  // by host folder
  std::map<char, std::string> folders_;  // drive letter: absolute host folder
  bool descriptionsStandIn_ = false;
  bool ownFolderOnly_ = false;
};

// Where path leads from the current drive and the current folders.
DosPathPlace dosPathPlace(std::string_view path, char currentDrive, const std::map<char, DosFolder>& current);

// "D:" for a drive letter.
std::string driveName(char drive);

}  // namespace tolva::preview
