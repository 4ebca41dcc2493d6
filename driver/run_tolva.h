// The main sequence of a run.
#pragma once

#include <cstddef>
#include <string_view>

#include "description/description_reader.h"
#include "platform/platform.h"
#include "run/run_context.h"

namespace tolva {

inline constexpr std::string_view kExitName = "nul.mnu";

// What every run prints first; its first line alone answers --version.
inline constexpr std::string_view kBanner =
    "Tolva Version 1.0\n"
    "Menu compiler: writes a 4DOS batch menu from a menu description\n"
    "Free software under the MIT licence\n";
inline constexpr std::string_view kVersionLine = kBanner.substr(0, kBanner.find('\n') + 1);

// Runs the program once with the given command tail; returns the exit status.
// Header texts and commands longer than longestHeldText bytes are copied from
// the description when the program is written (tests lower it to send short
// texts that way too).
int runTolva(const Platform& platform, std::string_view commandTail,
             std::size_t longestHeldText = kLongestHeldText);

// How a run ended, for a caller that explains it: the exit status, the
// failure that ended it and where (kNone for a normal end or a break), and
// the paths the run was working on then.
struct TolvaRunEnd {
  int status = kExitNormal;
  FailureCode failure = FailureCode::kNone;
  Site site = Site::kStop;
  RunState state;
};
TolvaRunEnd runTolvaToEnd(const Platform& platform, std::string_view commandTail,
                          std::size_t longestHeldText = kLongestHeldText);

}  // namespace tolva
