#include "preview/commands/command_table.h"

namespace tolva::preview {
namespace commands {

// The units, each in its own file of this folder, named after the command.
Step cls(Machine& machine, const CommandCall& call);
Step drawbox(Machine& machine, const CommandCall& call);
Step echo(Machine& machine, const CommandCall& call);
Step goTo(Machine& machine, const CommandCall& call);
Step inkey(Machine& machine, const CommandCall& call);
Step screen(Machine& machine, const CommandCall& call);
Step scrput(Machine& machine, const CommandCall& call);
Step set(Machine& machine, const CommandCall& call);
Step unset(Machine& machine, const CommandCall& call);

}  // namespace commands
namespace {

Step beep(Machine& machine, const CommandCall&) {
  machine.beep();
  return Step::kNext;
}

// QUIT and CANCEL end the batch program, EXIT ends 4DOS itself.
Step end(Machine&, const CommandCall&) { return Step::kEnd; }

Step remark(Machine&, const CommandCall&) { return Step::kNext; }

constexpr Command kCommands[] = {
    {.name = "beep", .run = beep},
    {.name = "cancel", .run = end},
    {.name = "cls", .run = commands::cls},
    {.name = "drawbox", .run = commands::drawbox},
    {.name = "echo", .run = commands::echo, .shown = Shown::kEchoed, .nameRunsOn = false},
    {.name = "exit", .run = end},
    {.name = "goto", .run = commands::goTo},
    {.name = "inkey", .run = commands::inkey, .shown = Shown::kMenuText},
    {.name = "quit", .run = end},
    {.name = "rem", .run = remark, .told = false},
    {.name = "screen", .run = commands::screen, .shown = Shown::kMenuText},
    {.name = "scrput", .run = commands::scrput, .shown = Shown::kMenuPut},
    {.name = "set", .run = commands::set},
    {.name = "unset", .run = commands::unset},
};

}  // namespace

const Command* commandNamed(std::string_view name) {
  for (const Command& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

}  // namespace tolva::preview
