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

// Ends the run after Ctrl-C at the prompt: "*Break*" where the cursor is,
// the files closed, the key wait.
[[noreturn]] void endWithBreak(RunContext& run);

// The line that closes every rejection and report: "<what> in line 0 of
// module TOLVA    at address XXXX:XXXX".
std::string reportLine(std::string_view what, Site site);

}  // namespace tolva
