/*
 * Finds the row for a command name, which holds the function to run and how the command's text is
 * treated. Commands that need none of their words are written here; the others are only declared
 * here and defined in their own files, so a signature changed there must be changed here too.
 * Every unit returns the Step that says where the run goes next. The rows are constants, so a
 * pointer to one stays valid for the whole run.
 */
#include "preview/commands/command_table.h"

#include "platform/ascii_text.h"

namespace tolva::preview {
namespace commands {

// The units, each in its own file of this folder, named after the command.
Step cd(Machine& machine, const CommandCall& call);
Step cls(Machine& machine, const CommandCall& call);
Step copy(Machine& machine, const CommandCall& call);
Step del(Machine& machine, const CommandCall& call);
Step drawbox(Machine& machine, const CommandCall& call);
Step driveLetter(Machine& machine, const CommandCall& call);
Step echo(Machine& machine, const CommandCall& call);
Step goTo(Machine& machine, const CommandCall& call);
Step inkey(Machine& machine, const CommandCall& call);
Step path(Machine& machine, const CommandCall& call);
Step pause(Machine& machine, const CommandCall& call);
Step screen(Machine& machine, const CommandCall& call);
Step scrput(Machine& machine, const CommandCall& call);
Step set(Machine& machine, const CommandCall& call);
Step unset(Machine& machine, const CommandCall& call);

}  // namespace commands
namespace {

// Arguments are ignored: one command gives one beep.
Step beep(Machine& machine, const CommandCall&) {
  machine.beep();
  return Step::kNext;
}

// QUIT and CANCEL end the batch program.
Step end(Machine&, const CommandCall&) { return Step::kEnd; }

// EXIT ends 4DOS itself.
Step exit(Machine& machine, const CommandCall&) {
  // kEnd alone is also what QUIT returns, so the machine has to be told separately that 4DOS ends.
  machine.exit4Dos();
  return Step::kEnd;
}

Step remark(Machine&, const CommandCall&) { return Step::kNext; }

// A field left out keeps its default from Command. Names that share a unit, such as cd and cdd,
// are told apart by the unit itself, which reads the first word again.
constexpr Command kCommands[] = {
    {.name = "beep", .run = beep},
    {.name = "cancel", .run = end},
    {.name = "cd", .run = commands::cd},
    {.name = "cdd", .run = commands::cd},
    {.name = "chdir", .run = commands::cd},
    {.name = "cls", .run = commands::cls},
    {.name = "copy", .run = commands::copy},
    {.name = "del", .run = commands::del},
    {.name = "drawbox", .run = commands::drawbox},
    {.name = "echo", .run = commands::echo, .shown = Shown::kEchoed, .nameRunsOn = false},
    {.name = "erase", .run = commands::del},
    {.name = "exit", .run = exit},
    {.name = "goto", .run = commands::goTo},
    {.name = "inkey", .run = commands::inkey, .shown = Shown::kMenuText},
    {.name = "path", .run = commands::path},
    {.name = "pause", .run = commands::pause},
    {.name = "quit", .run = end},
    {.name = "rem", .run = remark, .told = false},
    {.name = "screen", .run = commands::screen, .shown = Shown::kMenuText},
    {.name = "scrput", .run = commands::scrput, .shown = Shown::kMenuPut},
    {.name = "set", .run = commands::set},
    {.name = "unset", .run = commands::unset},
};

// A drive letter and a colon, "d:", which has no name of its own.
constexpr Command kDriveLetter = {.name = "d:", .run = commands::driveLetter};

}  // namespace

// The comparison is exact, so an upper-case name finds no row in the table.
const Command* commandNamed(std::string_view name) {
  // Only the bare two characters count: "c:" gives the drive row, while "c:\" goes on to the table
  // and finds nothing.
  if (name.size() == 2 && name[1] == ':' && isAsciiLetter(name[0])) return &kDriveLetter;
  for (const Command& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

}  // namespace tolva::preview
