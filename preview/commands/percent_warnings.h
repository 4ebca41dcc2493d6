// The warnings about what a shown text's percent signs do: a percent sign
// that 4DOS drops, and a variable or function whose value only the DOS
// machine knows.
#pragma once

#include <string_view>

#include "preview/commands/machine.h"

namespace tolva::preview {

// rawText is the text as written, before %-expansion.
void warnAboutPercents(Machine& machine, std::string_view rawText);

}  // namespace tolva::preview
