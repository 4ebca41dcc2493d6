// Which batch menu the commands of a key start, and how 4DOS starts it: the
// first command that runs a batch program ("games", "games.btm",
// "c:\menus\games.btm", "call games"), found on the drives as 4DOS finds it
// (drive_commands.h) from the folder the cd commands before it made
// current. Where the drives let descriptions stand in for programs, the
// description beside a program's place ("games.mnu") is taken for it. A
// menu started by CALL returns to its caller when it ends; one started by
// name takes the caller's place, which is gone. A batch program that is not
// there starts nothing: 4DOS says so and goes on with the next command, as
// after any command it does not find. The live preview and the tree both
// ask here, so they cannot differ on what starts a menu.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "preview/batch/dos_drives.h"
#include "preview/batch/warning.h"
#include "preview/machine/batch_machine.h"
#include "preview/menu/drive_commands.h"

namespace tolva::preview {

struct MenuStart {
  std::size_t command = 0;   // its index in the commands
  bool called = false;       // by CALL
  std::string dosPath;       // the batch program as 4DOS names it: "c:\menus\games.btm"
  std::string hostPath;      // the file to run: the program, or its description
  bool description = false;  // hostPath is a description, to compile as tolva compiles it

  // Whether 4DOS comes back to the commands after this one: when a menu
  // started by CALL ends; never to a menu that started another by name.
  bool comesBack() const { return called; }
};

// What one command, as followCommandsOnDrives followed it, does to the
// batch menus.
struct MenuStep {
  std::optional<MenuStart> start;  // the batch menu it starts (its command index left 0)
  std::string missing;             // else, when it names a batch program not on the drives: why
};

// Nothing in it when the command starts no batch program at all.
MenuStep menuStepOf(const DriveStep& step);

// Goes through commands from index `from` on, in order, keeping session up
// to date (cd, drive letters, PATH) as 4DOS does, up to the first command
// that starts a batch menu; session then stands as that command finds it.
// A batch program that is not on the drives (named with .btm or .bat, or
// CALLed) is warned about at its line, and the search goes on past it.
std::optional<MenuStart> nextMenuStart(const DosDrives& drives, DosSession& session,
                                       const std::vector<RunCommand>& commands, std::size_t from,
                                       std::vector<Warning>& warnings);

}  // namespace tolva::preview
