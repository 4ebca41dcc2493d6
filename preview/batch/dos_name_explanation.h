// What is wrong with a name DOS cannot take, told from the same check the
// file systems make (platform/dos_path.h), with how to fix it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolva::preview {

// Which part of path breaks which DOS name rule, and how to mend it
// ("\"utilities.mnu\" has 9 characters before its dot, ..."); nothing for a
// name DOS takes.
std::optional<std::string> dosNameFaultText(std::string_view path);

}  // namespace tolva::preview
