// What each line of a menu description is for. tolva reads a description
// by the places of its lines: eight header lines, then text, command and
// key for each choice, so one line missing or one too many moves every line
// after it into the next role. Where the lines stop lining up (a key line
// longer than a key, a border style that is none, a count that is not
// 8 + 3 per choice), the lines are read again as if a line were missing or
// one too many, and the reading that makes every line fit its place is
// shown: the lines it moves are shifted, the lines it drops are extra.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "preview/source/description_lines.h"

namespace tolva::preview {

struct LineRole {
  enum class Fit {
    kInPlace,  // the line is what its place makes it
    kShifted,  // it seems meant for another place than the one tolva reads it in
    kExtra     // it seems to be one line too many, or no choice has room for it
  };
  std::string role;   // as tolva reads it: "title", "choice 2: command"
  Fit fit = Fit::kInPlace;
  std::string seems;  // kShifted: the role it seems meant for
};

struct DescriptionLayout {
  // What the second reading found: every line in place, a count that no
  // reading mends, or lines missing or too many.
  enum class Found { kInPlace, kCount, kMissing, kExtra };
  Found found = Found::kInPlace;
  std::vector<LineRole> lines;  // line i of the description is lines[i - 1]
  // When lines do not line up: the line to look at, and what seems to be
  // wrong there, in a sentence; 0 and empty when every line is in place.
  std::int64_t lineToLookAt = 0;
  std::string whatIsWrong;
};

// The role of each line given, as tolva places it and as it seems meant.
DescriptionLayout describeLines(const std::vector<DescriptionLine>& lines);

// The role tolva gives the line at place `line` (from 1): "title",
// "choice 3: key".
std::string roleOfPlace(std::int64_t line);

}  // namespace tolva::preview
