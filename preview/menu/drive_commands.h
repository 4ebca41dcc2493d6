// The commands a key runs, met in order as 4DOS meets them on the mounted
// drives: a drive letter changes the current drive, CD and CDD the current
// folder, SET PATH and PATH the search path, and any other command that is
// not 4DOS's own starts a program, found as 4DOS finds it: by its path, or
// by a bare name in the current folder and then along PATH, trying .com,
// .exe, .btm and .bat when no extension is given.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preview/batch/dos_drives.h"
#include "preview/batch/warning.h"
#include "preview/machine/batch_machine.h"
#include "preview/menu/choice_model.h"

namespace tolva::preview {

// Where the commands of a key start: the current drive, the current folder
// of each drive (the root when none is noted), and PATH.
struct DosSession {
  char drive = 'C';
  std::map<char, DosFolder> current;
  std::optional<std::string> path;  // nothing when no PATH is set

  DosFolder folderOf(char drive) const;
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

// What one command is to the drives.
struct DriveStep {
  const RunCommand* command = nullptr;
  std::string word;                     // the program as the command names it
  std::optional<FoundProgram> program;  // the program it starts, when found
  std::string missing;                  // else the warning's text
  WarningCode missingCode = WarningCode::kNoSuchProgram;  // and its kind
  bool called = false;                  // started by CALL
  DosSession at;                        // the drive and folders it starts in

  // Whether the command starts a batch program (a menu, perhaps): one
  // found, or one named with .btm or .bat, or CALLed.
  bool startsBatchProgram() const;
};

// What to warn about while the commands are followed.
enum class DriveWarnings {
  kEverything,      // every program and folder that is not there
  kBatchPrograms,   // only batch programs that are not there
  kNothing
};

// Goes through the commands in order, keeping session up to date, and warns
// at a command's line, in the order of the commands. Returns each command
// that starts a program, found or not.
std::vector<DriveStep> followCommandsOnDrives(const DosDrives& drives, DosSession& session,
                                              const std::vector<RunCommand>& commands, DriveWarnings warn,
                                              std::vector<Warning>& warnings);

// Where a menu's commands start: in the folder of the batch program when it
// lies on the drives, else in the root of the first drive mounted (C when
// it is); with the PATH given.
DosSession startingSession(const DosDrives& drives, const std::optional<DosPathPlace>& batchPlace,
                           std::optional<std::string> path);

// Follows what every choice runs, each from the same start.
void warnAboutChoicesOnDrives(const DosDrives& drives, const DosSession& start, const ChoiceModel& choices,
                              DriveWarnings warn, std::vector<Warning>& warnings);

}  // namespace tolva::preview
