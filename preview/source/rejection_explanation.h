// Why tolva refuses a description, told at the line that holds the cause and
// with the way to fix it, for tolva-preview and the web page alike: tolva's
// own report says only which rule broke; this says where and what to change.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "preview/source/compile_description.h"
#include "preview/batch/warning.h"

namespace tolva::preview {

// For a description tolva refused (outcome kFailed): errors at the
// description's lines, each perhaps followed by notes; a name DOS cannot
// take is told at line 0. Empty when there is nothing to add to tolva's
// report (a failure of the disk, or a description tolva compiled). file
// names the description in the fixes the texts give ("unix2dos FILE").
std::vector<Warning> explainRejection(const CompiledDescription& compiled, std::string_view file);

// The file the explanation names: the description, or the name tolva could
// not open.
std::string explainedFile(const CompiledDescription& compiled);

// explainRejection as editors read it, one "FILE:LINE:COL: error: ..." line
// each, every line ended; file names the description.
std::string explainedRejectionText(const CompiledDescription& compiled, std::string_view file);

}  // namespace tolva::preview
