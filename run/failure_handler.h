// The one handler every failure of a run reaches.
#pragma once

#include "platform/failure_code.h"
#include "run/failure_site.h"
#include "run/run_context.h"

namespace tolva {

// Hands a failure to the handler. For kFileNotFound it clears fileFound and
// returns: the caller goes on with its next step. For every other code it
// prints the rejection or the report, waits for a key and ends the run by
// throwing RunEnded; it does not return. A failure raised while the handler
// is already at work gets the report at once.
void raiseFailure(RunContext& run, FailureCode code, Site site);

// The report of a run that ran out of memory, made before it is needed, so
// that saying it takes none: "Out of memory in line 0 of module TOLVA    at
// address 1F4A:0312" between line ends.
inline constexpr std::string_view kOutOfMemoryReport =
    "\nOut of memory in line 0 of module TOLVA    at address 1F4A:0312\n";

// Ends a run in which an allocation failed, wherever it was: what was being
// written is dropped (the old program stays), the report is printed, the key
// waited for; returns the exit status.
int endOutOfMemory(RunContext& run);

// Ends the run after Ctrl-C at the prompt: "*Break*" where the cursor is,
// the files closed, the key wait.
[[noreturn]] void endWithBreak(RunContext& run);

// The line that closes every rejection and report: "<what> in line 0 of
// module TOLVA    at address XXXX:XXXX".
std::string reportLine(std::string_view what, Site site);

}  // namespace tolva
