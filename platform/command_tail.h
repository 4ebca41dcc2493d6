// The command tail as DOS hands it over, made from the host's arguments.
#pragma once

#include <string>

namespace tolva {

// The arguments after the program's name, joined with one blank between
// them; each argument's own blanks are kept.
std::string commandTailFromArguments(int argc, const char* const* argv);

}  // namespace tolva
