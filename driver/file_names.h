// The paths of a run, made from the name the user gave.
#pragma once

#include <string_view>

#include "run/run_context.h"

namespace tolva {

inline constexpr std::string_view kDescriptionExtension = ".mnu";
inline constexpr std::string_view kBatchExtension = ".btm";

// Rewrites run.state.descriptionPath (the name as obtained) into the path of
// the description and sets run.state.outputPath: the extension starts at the
// first dot of the last name of the path, so a dotted folder is no extension;
// a last name without a dot gets ".mnu" and ".btm". A name with a blank inside
// it is the usage failure; an empty one raises 53, absorbed, and gives
// ".mnu" and ".btm".
void deriveFileNames(RunContext& run);

}  // namespace tolva
