// Brings a menu description back from a batch program that tolva wrote: the
// texts are read out of the lines of the program, and the description they
// make is compiled by tolva's own run, which must give the very same bytes.
// So tolva's writer, not this reading, decides what counts as its program.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolva::preview {

// Where and how a batch program departs from what tolva writes.
struct Departure {
  int line = 0;     // batch line number, from 1
  std::string how;  // in CP437 bytes, without the line number
};

struct RecoveredDescription {
  std::optional<std::string> description;  // the description's bytes, every line ended with CR LF
  Departure departure;                     // when there is no description
};

// The description from which tolva writes exactly batchProgram, or the first
// line of batchProgram that no description can give.
RecoveredDescription recoverDescription(std::string_view batchProgram);

// The batch program tolva writes from a description held in memory, or
// nothing when tolva refuses the description.
std::optional<std::string> programFromDescription(std::string_view description);

}  // namespace tolva::preview
