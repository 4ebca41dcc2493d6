// Runs part of a test as a user without root's privileges, for the checks
// that root passes whatever a file's permissions say (CI runs the tests as
// root).
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace tolva::testing {

struct UnprivilegedRun {
  bool ran = false;
  std::string result;  // what the body returned
  std::string whyNot;  // when it did not run: why no unprivileged user could
};

// Runs body in a child process in directory dir, as the caller's own user
// when that is not root, and otherwise as the user "nobody", who is first
// given dir. The body must not use test assertions (they would fail in the
// child only): it returns what it saw, and the caller compares that.
UnprivilegedRun runUnprivileged(const std::filesystem::path& dir,
                                const std::function<std::string()>& body);

}  // namespace tolva::testing
