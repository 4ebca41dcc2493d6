// A warning about the batch program: where 4DOS will do something other
// than what the menu's author most likely meant.
#pragma once

#include <string>
#include <vector>

namespace tolva::preview {

struct Warning {
  int line = 0;  // batch line number, from 1
  std::string text;

  bool operator==(const Warning&) const = default;
};

// Adds a warning unless the same one is there already (a menu drawn again
// repeats its commands).
void addWarning(std::vector<Warning>& warnings, int line, std::string text);

// The warnings in order of their lines; within a line, in the order given.
std::vector<Warning> sortedByLine(std::vector<Warning> warnings);

// "line N: text"
std::string warningLine(const Warning& warning);

}  // namespace tolva::preview
