// Which of DOS's rules a file name breaks, said so that its author can
// mend it: the eight characters before the dot, the three after it, the
// characters DOS refuses, the device names. tolva itself only says "Bad
// file name".
#pragma once

#include <string>
#include <string_view>

namespace tolva::preview {

// Empty when name (one name, no folder) is a file name DOS and tolva take;
// else the rule it breaks, as a sentence.
std::string dosNameRuleBroken(std::string_view name);

}  // namespace tolva::preview
