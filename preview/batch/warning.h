// A warning about the batch program: where 4DOS will do something other
// than what the menu's author most likely meant.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "preview/batch/warning_code.h"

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

// A warning, or an error that stops tolva, or a note that tells more of the
// one before it.
enum class Severity : std::uint8_t { kWarning, kError, kNote };

struct Warning {
  int line = 0;  // batch line number, from 1; 0 for the program as a whole
  std::string text;
  WarningAbout about;
  int column = 0;  // from 1, counting bytes; 0 when it names no column
  Severity severity = Severity::kWarning;
  WarningCode code = WarningCode::kNone;

  bool operator==(const Warning&) const = default;
};

// Adds a warning unless the same one is there already (a menu drawn again
// repeats its commands).
void addWarning(std::vector<Warning>& warnings, int line, WarningCode code, std::string text, WarningAbout about = {});
void addWarning(std::vector<Warning>& warnings, Warning warning);

// A note on the program as a whole (line 0), with no code.
Warning programNote(std::string text);

// Where in a line the word a warning is about stands, from 0: its first
// place as a word of its own (between blanks, tabs, ^ or |, or the ends),
// else its first place at all; npos when it is not there.
std::size_t placeOfWord(std::string_view line, std::string_view word);

// The warnings but those of the kinds allowed (--allow).
std::vector<Warning> withoutAllowed(std::vector<Warning> warnings, const std::vector<WarningCode>& allowed);

// The warnings in order of their lines; within a line, in the order given.
std::vector<Warning> sortedByLine(std::vector<Warning> warnings);

// "line N: text"
std::string warningLine(const Warning& warning);

// The warning as editors and compilers write it, so that an editor can jump
// to it: "FILE:LINE:COL: warning: text [code]"; without ":COL" when it names
// no column, without ":LINE" too for line 0, and without " [code]" when it
// has none. An error says "error:", a note "note:".
std::string warningLineOf(std::string_view file, const Warning& warning);

}  // namespace tolva::preview
