// Warnings about the names a key's commands start programs by.
//
// A bare name a key runs ("utilz") that is no 4DOS command, and no program
// or menu beside the menu, while a menu of a near name is ("utils.mnu"):
// a misspelled sub-menu. Without --drive and a PATH the preview knows, the
// menu's own folder is all it can look in; any other bare name is most
// often a program along the DOS machine's PATH, and is not warned of.
#pragma once

#include <vector>

#include "preview/batch/dos_drives.h"
#include "preview/batch/warning.h"
#include "preview/menu/choice_model.h"
#include "preview/menu/drive_commands.h"

namespace tolva::preview {

// Warns at the command's line, for drives that are the menu's own folder
// only (DosDrives::ownFolderOnly) and commands that run in that folder.
void warnAboutUnknownNames(const DosDrives& drives, const DosSession& start, const ChoiceModel& choices,
                           std::vector<Warning>& warnings);

// A menu a key starts whose name DOS cannot take ("utilities.mnu", found on
// a host folder): DOS keeps no file of that name, and tolva cannot compile
// its description. Warns at the command's line, with the rule it breaks.
void warnAboutMenuNames(const DosDrives& drives, const DosSession& start, const ChoiceModel& choices,
                        std::vector<Warning>& warnings);

}  // namespace tolva::preview
