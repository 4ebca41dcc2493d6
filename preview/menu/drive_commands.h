// The commands a key runs, met in order as 4DOS meets them on the mounted
// drives: a drive letter changes the current drive, CD and CDD the current
// folder, SET PATH and PATH the search path (dos_session.h), and any other
// command that is not 4DOS's own starts a program, found as 4DOS finds it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preview/batch/dos_drives.h"
#include "preview/batch/dos_session.h"
#include "preview/batch/warning.h"
#include "preview/machine/batch_machine.h"
#include "preview/menu/choice_model.h"

namespace tolva::preview {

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
