// A warning about the batch program: where 4DOS will do something other
// than what the menu's author most likely meant.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolva::preview {

// What in its batch line a warning is about, so that for a description the
// warning can name the line the author edits.
struct WarningAbout {
  enum class Kind {
    kCommand,  // the command as a whole
    kWord,     // a word or a text of the line, as the line has it
    kRow,      // a row the menu's height puts off the screen
    kColumn,   // a column the menu's width puts off the screen
    kLength    // the length of the whole line
  };
  Kind kind = Kind::kCommand;
  std::string word;  // with kWord

  bool operator==(const WarningAbout&) const = default;
};

struct Warning {
  int line = 0;  // batch line number, from 1; 0 for the program as a whole
  std::string text;
  WarningAbout about;

  bool operator==(const Warning&) const = default;
};

// Adds a warning unless the same one is there already (a menu drawn again
// repeats its commands).
void addWarning(std::vector<Warning>& warnings, int line, std::string text, WarningAbout about = {});
void addWarning(std::vector<Warning>& warnings, Warning warning);

// The warnings in order of their lines; within a line, in the order given.
std::vector<Warning> sortedByLine(std::vector<Warning> warnings);

// "line N: text"
std::string warningLine(const Warning& warning);

// The warning as editors and compilers write it, so that an editor can jump
// to it: "FILE:LINE: warning: text", or "FILE: warning: text" for line 0.
std::string warningLineOf(std::string_view file, const Warning& warning);

}  // namespace tolva::preview
