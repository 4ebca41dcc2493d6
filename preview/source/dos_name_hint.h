// Which rule of DOS names a name breaks, in words an author can act on:
// tolva itself says only "Bad file name", or shows its usage for a name
// with a blank.
#pragma once

#include <string>
#include <string_view>

namespace tolva::preview {

// The name as tolva reads it from its command line: trimmed of blanks.
// Whether it has a blank within, which tolva takes as the end of the name.
bool hasInnerBlank(std::string_view name);

// "a DOS name has ...; rename the file", for a name tolva refuses (a blank
// within included); empty for a name it takes.
std::string dosNameHint(std::string_view name);

}  // namespace tolva::preview
