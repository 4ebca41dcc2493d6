// Where the commands of a batch program stand on the DOS machine: the
// current drive, the current folder of each drive and PATH, as CD, CDD, a
// drive letter, PATH and SET PATH change them; and what the drives mounted
// hold of the folders, files and programs the commands name, found as 4DOS
// finds them: by a path, or by a bare name in the current folder and then
// along PATH, trying .com, .exe, .btm and .bat when no extension is given.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "preview/batch/dos_drives.h"
#include "preview/batch/warning_code.h"

namespace tolva::preview {

struct DosSession {
  char drive = 'C';
  std::map<char, DosFolder> current;
  std::optional<std::string> path;  // nothing when no PATH is set

  DosFolder folderOf(char drive) const;
  // 4DOS's prompt in this place: "c:\>", "c:\games>".
  std::string prompt() const;
};

// A program a command starts, found on the drives.
struct FoundProgram {
  DosFolder folder;
  std::string name;  // with its extension, lower case
  std::string hostPath;  // of the program, or of the description that stands in for it
  bool description = false;  // hostPath is the description of the batch program

  std::string dosPath() const;
  bool isBatchProgram() const;  // .btm or .bat
};

// Finds the program that a command's first word names; nothing when it is
// not there. Sets why to the warning's text then, and code to its kind: a
// drive not mounted, or no such program.
std::optional<FoundProgram> findProgram(const DosDrives& drives, const DosSession& session, std::string_view word,
                                        std::string& why, WarningCode& code);

// " on C: (/home/u/dos)", the drive a warning is about.
std::string onDriveText(const DosDrives& drives, char drive);
// Why a path on a drive not mounted is not looked up.
std::string notMountedText(char drive);

// Whether a word names a batch program by its extension (.btm or .bat).
bool namesBatchFile(std::string_view word);

// What the preview knows of a thing on the DOS machine: its drives are
// known only when given (--drive); the menu's own folder, mounted for want
// of them, holds the menus but not every program and folder of the machine.
enum class Presence { kThere, kMissing, kUnknown };

// Whether the program a command starts is on the drives: kMissing only
// where the drives searched are all known, or for a batch program (a menu)
// not beside the menu in its own folder.
Presence programPresence(const DosDrives* drives, const DosSession& session, std::string_view word, bool called);

// Whether the file or folder at the place is there; kUnknown for a name
// with wildcards or on a drive the preview does not know, and without drives.
Presence presenceOf(const DosDrives* drives, const DosPathPlace& place);

// What a CD, CHDIR or CDD to a target did to the session.
struct FolderChange {
  enum class Kind {
    kChanged,     // the folder is there, or taken to be (the menu's own folder only)
    kNotMounted,  // on a drive not mounted: the preview cannot tell
    kMissing,     // no such folder on a drive mounted
    kOption       // an option, such as /D
  };
  Kind kind = Kind::kChanged;
  DosFolder folder;  // where the target leads
};
// Changes the current folder (CDD: and drive) when the folder is there;
// without drives every folder is taken to be there.
FolderChange changeFolder(const DosDrives* drives, DosSession& session, std::string_view name,
                          std::string_view target);

// PATH or SET PATH=: the search path, or none for an empty one or ";".
void setPath(DosSession& session, std::string_view value);

}  // namespace tolva::preview
