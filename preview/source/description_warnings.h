// Warnings for the author of a menu description. The machine warns
// about lines of the batch program tolva writes; here each warning moves to
// the description line its author edits, and the warnings that one cause
// sets off on several batch lines (a title too wide for the screen) become
// one. The description's own lines add what editors do to it: UTF-8 text,
// a byte-order mark, and a text cut at 80.
#pragma once

#include <string>
#include <vector>

#include "preview/batch/warning.h"
#include "preview/source/description_lines.h"

namespace tolva::preview {

// The description line that batch line `line` of the program tolva writes
// for these description lines takes its key or text from, as the key
// table shows it: an entry's key line for a test; 0 when there is none.
int descriptionLineOfBatchLine(int line, const std::vector<DescriptionLine>& lines);

// The warnings for an accepted description, at its lines, in order.
std::vector<Warning> descriptionWarnings(const std::vector<Warning>& batchWarnings,
                                         const std::vector<DescriptionLine>& lines);

}  // namespace tolva::preview
