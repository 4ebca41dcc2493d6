// The commands 4DOS carries out itself, as against a program it looks for
// on the disk: the one list the preview reads, for the commands a menu's
// lines run (what follows a "^" or a "|" among them) and for what it looks
// up on the drives.
#pragma once

#include <string_view>

namespace tolva::preview {

// Whether 4DOS runs a command of this name (lower case) itself.
bool is4DosInternalCommand(std::string_view name);

}  // namespace tolva::preview
