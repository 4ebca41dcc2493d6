// The report line that ends every rejection and failure of a run, spelt out
// here as the user reads it, so that tests do not take it from the code they
// check.
#pragma once

#include <string>
#include <string_view>

namespace tolva::testing {

// "<what> in line 0 of module TOLVA    at address "; the location follows.
inline std::string reportLineStart(std::string_view what) {
  return std::string(what) + " in line 0 of module TOLVA    at address ";
}

// "<what> in line 0 of module TOLVA    at address <location>".
inline std::string reportText(std::string_view what, std::string_view location) {
  return reportLineStart(what) + std::string(location);
}

}  // namespace tolva::testing
