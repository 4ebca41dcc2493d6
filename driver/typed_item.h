// How a name is taken from the command line and from a line typed at the
// prompt.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolva {

// The command tail as a name: leading blanks removed and a-z raised to A-Z;
// every other byte, trailing blanks and tabs included, stays.
std::string commandText(std::string_view tail);

// The item of a typed line, or nothing when the line must be typed again:
// leading blanks, tabs and line feeds are skipped; a double quote starts an
// item that runs to the next double quote (or the end) untouched; otherwise
// the item runs to a comma or the end and loses its trailing blanks. Only
// blanks, tabs and line feeds may follow the item.
std::optional<std::string> typedItem(std::string_view line);

}  // namespace tolva
