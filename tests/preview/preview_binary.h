// The built tolva-preview run as a POSIX child process, for the tests that
// are about the binary itself: its exit status, its streams, the host.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace tolva::testing {

inline Finished runPreview(const std::filesystem::path& dir, const std::vector<std::string>& args) {
  return runPipedProgram(TOLVA_PREVIEW_BINARY, dir, args);
}

}  // namespace tolva::testing
