// The commands the preview carries out, one row each: the name, the unit
// that runs it, and what of its text 4DOS reads as redirections. A command
// not in the table is only noted (a program, or one of 4DOS's commands that
// changes nothing on the screen).
#pragma once

#include <string_view>

#include "preview/commands/machine.h"

namespace tolva::preview {

using CommandUnit = Step (*)(Machine& machine, const CommandCall& call);

// What of a command's text reaches the screen, and how: it decides what
// 4DOS's reading of < > | ^ in the text does there.
enum class Shown {
  kNoText,    // the command shows no text of its own
  kEchoed,    // ECHO: a text of its own, as TTY output
  kMenuText,  // SCREEN, INKEY: a text of the menu, as TTY output
  kMenuPut    // SCRPUT: a text of the menu, written into the cells themselves
};

struct Command {
  std::string_view name;  // lower-case
  CommandUnit run;
  Shown shown = Shown::kNoText;
  // The name may run into its arguments: "goto:menu" is GOTO (not ECHO,
  // which is read only as a word of its own).
  bool nameRunsOn = true;
  // A key's run tells that it ran (not REM).
  bool told = true;
};

// The row of the command with this lower-case name; null when there is none.
const Command* commandNamed(std::string_view name);

}  // namespace tolva::preview
