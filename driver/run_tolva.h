// The main sequence of a run.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace tolva {

inline constexpr std::string_view kExitName = "nul.mnu";

// Runs the program once with the given command tail; returns the exit status.
int runTolva(const Platform& platform, std::string_view commandTail);

}  // namespace tolva
