// Runs a program built beside the tests on Windows (or under Wine) as a user
// would from a command prompt with redirected input and output.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tolva::testing {

struct ExeRun {
  unsigned long exitCode = 0;
  std::string out;  // standard output and standard error, as they arrived
};

// The path of a program of the build (such as "tolva.exe"), found from the
// folder of the running test binary.
std::filesystem::path builtProgram(std::string_view name);

// Runs program with args in folder dir; standard input is read from a file
// holding input, standard output and error go to one file.
ExeRun runExe(const std::filesystem::path& program, const std::filesystem::path& dir,
              const std::vector<std::string>& args, std::string_view input = {});

}  // namespace tolva::testing
