// Why a batch program is not read back to its description, told so that its
// author can act on it: each error at its line and column, with its kind in
// brackets. A program tolva did not write is said to be one; the edits people
// make by hand (a line added, such as "@echo off" at the top, or one taken
// out; the lines ended in LF alone; a text or a number changed) are named as
// such; anything else is the line where the reading that got furthest departs.
#pragma once

#include <vector>

#include "preview/batch/warning.h"
#include "preview/recovery/description_recovery.h"
#include "preview/recovery/program_bytes.h"
#include "preview/recovery/template_reader.h"

namespace tolva::preview {

// The departure with its line counted and the search's end told.
Departure numberedDeparture(ProgramBytes& program, const TemplateReading& reading);

// The errors, and notes, for a program whose reading found no description.
// It may read the program again with a line taken out or put in.
std::vector<Warning> departureReport(ProgramBytes& program, const TemplateReading& reading);

}  // namespace tolva::preview
