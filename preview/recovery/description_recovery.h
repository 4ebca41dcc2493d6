// Brings a menu description back from a batch program that tolva wrote: the
// texts are read out of the program along the template tolva writes, and the
// description they make is compiled by tolva's own run, which must give the
// very same bytes. So tolva's writer, not this reading, decides what counts
// as its program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure_code.h"
#include "preview/batch/warning.h"
#include "preview/recovery/program_bytes.h"
#include "preview/recovery/recovered_texts.h"

namespace tolva::preview {

// Where and how a batch program departs from what tolva writes.
struct Departure {
  std::int64_t line = 0;  // batch line number, from 1
  std::string how;        // in CP437 bytes, without the line number
};

struct Recovery {
  // The description's lines, whose texts lie in the program.
  std::optional<std::vector<RecoveredLine>> lines;
  Departure departure;  // when there are no lines
  // ... and why, as errors (and notes) at their lines, each with its kind.
  std::vector<Warning> report;
  // A read of the program that failed; nothing else then holds.
  FailureCode failure = FailureCode::kNone;
};

// The description from which tolva writes exactly the program, or the line
// where the program departs from what any description gives. Memory stays
// within a bound whatever the program's size.
Recovery recoverDescription(ProgramBytes& program);

struct RecoveredDescription {
  std::optional<std::string> description;  // the description's bytes, every line ended with CR LF
  Departure departure;                     // when there is no description
  std::vector<Warning> report;             // ... and why
};

// The same for a program held in memory.
RecoveredDescription recoverDescription(std::string_view batchProgram);

// The batch program tolva writes from a description held in memory, or
// nothing when tolva refuses the description.
std::optional<std::string> programFromDescription(std::string_view description);

}  // namespace tolva::preview
