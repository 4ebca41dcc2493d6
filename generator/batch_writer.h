// Writes the batch program that shows the menu under 4DOS: the screen, the
// box, the title, the rule, the choices, the key wait and one test per key.
#pragma once

#include "description/menu_description.h"
#include "generator/menu_layout.h"
#include "run/run_context.h"

namespace tolva {

// Creates run.state.outputPath as file number 2, writes the program line by
// line (every line ended with CR LF) and closes it. Failures are raised; a
// create absorbed as "file not found" leaves file number 2 closed, and the
// first write then fails with "Bad file name or number".
void writeBatchMenu(RunContext& run, const LoadedDescription& loaded, const MenuLayout& layout);

}  // namespace tolva
