// A fake console and an in-memory disk, ready to run the program on.
#pragma once

#include <string_view>

#include "driver/run_tolva.h"
#include "tests/support/fake_console.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/report_text.h"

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

// The banner, then what the run prints after it.
inline std::string banner(std::string_view rest = {}) { return std::string(kBannerText) + std::string(rest); }

// What a run prints that fails with what at location: the banner and the report line.
inline std::string reported(std::string_view what, std::string_view location) {
  return banner("\n" + reportText(what, location) + "\n");
}

}  // namespace tolva::testing
