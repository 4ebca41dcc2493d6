// A fake console and an in-memory disk, ready to run the program on.
#pragma once

#include <string_view>

#include "driver/run_tolva.h"
#include "tests/support/fake_console.h"
#include "tests/support/fake_file_system.h"

namespace tolva::testing {

struct FakePlatform {
  FakeConsole console;
  FakeFileSystem files;

  Platform platform() { return Platform{console, files}; }
  int run(std::string_view commandTail, std::size_t longestHeldText = kLongestHeldText) {
    return runTolva(platform(), commandTail, longestHeldText);
  }
};

// The three banner lines every run starts with.
inline constexpr std::string_view kBannerText =
    "Tolva Version 1.0\n"
    "Menu compiler: writes a 4DOS batch menu from a menu description\n"
    "Free software under the MIT licence\n";

}  // namespace tolva::testing
