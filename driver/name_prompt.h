// Asking the user for a description's name.
#pragma once

#include <cstddef>
#include <string_view>

#include "run/run_context.h"

namespace tolva {

inline constexpr std::string_view kPrompt = "Input file-name[.mnu] or NUL to exit: ";
inline constexpr std::string_view kRedoText = "Redo from start";
inline constexpr std::size_t kLongestTypedLine = 255;

// Prompts until a line gives an acceptable item and stores it in
// run.state.descriptionPath. Ctrl-C ends the run; so does the end of input.
void promptForName(RunContext& run);

}  // namespace tolva
