// A batch menu run as 4DOS runs it, up to the key it waits for: the keys it
// answers to and what each leads to, and the warnings. tolva-preview and the
// browser page both show this; what a key pressed does to the screen, the
// menu stack shows (menu_stack.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preview/batch/dos_drives.h"
#include "preview/batch/warning.h"
#include "preview/menu/choice_model.h"
#include "preview/menu/choice_route.h"
#include "preview/menu/drive_commands.h"
#include "preview/menu/key_table.h"
#include "preview/screen/screen.h"
#include "preview/source/batch_source.h"

namespace tolva::preview {

struct MenuPreview {
  // The screen as the menu waits for its key, or as the program ends.
  Screen screen;
  bool waits = false;              // an INKEY waits; else the screen is the one at the end
  std::vector<KeyRow> keys;        // read only when waits
  std::vector<Warning> warnings;   // in order of their lines
  ChoiceModel choices;             // read only when waits
  std::string dosPath;             // the path 4DOS knows the program by
  // With drives: where the choices' commands start (for a program that
  // waits for no key, where its own start).
  std::optional<DosSession> driveStart;
  bool echoed = false;             // batch echo showed lines over the menu
  // When it waits for no key: what it runs from its top, as a key's run
  // is told (past any PAUSE), for where it takes 4DOS.
  std::optional<PressOutcome> ran;
};

// How to start a menu without batch echo over it, as 4DOS was seen to.
inline constexpr std::string_view kCleanStart =
    "to start the menu without the echo, run it from a batch file that turns echo off first (in AUTOEXEC.BAT: "
    "@echo off, then the menu's name), set BatchEcho=No in 4DOS.INI, or start 4DOS as 4dos //BatchEcho=No";

// Given drives with any mounted, what each choice runs is looked up on them
// (see drive_commands.h), with the PATH given or else the one the menu sets.
struct DriveCheck {
  const DosDrives& drives;
  std::optional<std::string> path;
  // Where the commands start, when known (a menu started by another);
  // else from the program's own place (see startingSession).
  std::optional<DosSession> start{};
  DriveWarnings warn = DriveWarnings::kEverything;
  // Tells which batch programs the choices start are menus; none takes
  // every one for a menu.
  MenuKinds* kinds = nullptr;
};

// Runs the source's program (its first kBatchProgramLimit bytes, of its
// whole size) as 4DOS runs it from where it was read or would be written.
// echoOn runs it as typed at the 4DOS prompt. For a program compiled from a
// description, the warnings and the key table's lines are the
// description's lines (see description_warnings.h), and the shown texts
// tolva cut are warned of; otherwise they are the program's.
MenuPreview previewMenu(const BatchSource& source, bool echoOn, const DriveCheck* drives = nullptr);

}  // namespace tolva::preview
