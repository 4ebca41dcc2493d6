// A command's name as 4DOS reads it: the first word, or the letters that
// start it when a byte such as ":" or "\\" ends them ("goto:menu" is GOTO,
// "cd\games" is CD); a digit or a sign does not end a name, so
// "drawbox-1" is one word, a command 4DOS does not know.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "preview/commands/machine.h"

namespace tolva::preview {

// The first word, lower-cased; as written.
std::string commandName(std::string_view command);
std::string_view firstWord(std::string_view command);

// The command with a blank after its name when the name of a command the
// machine carries out runs into its arguments: "goto menu" for "goto:menu".
std::string withNameSeparated(std::string_view command);

// Whether 4DOS runs the command that starts with this word itself: it is
// one of 4DOS's own names, or starts with one that a byte ends.
bool startsInternalCommand(std::string_view word);

// For a name such as "drawbox-1" (lower-cased, as written), a command the
// machine carries out joined to a number: 4DOS's refusal, as it looks for a
// program of that name; command is the command as it runs.
std::optional<Refusal> joinedToANumber(std::string_view name, std::string_view command);

}  // namespace tolva::preview
