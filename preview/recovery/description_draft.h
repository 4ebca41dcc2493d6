// A description drafted from any menu program, as the preview reads it: the
// screen at its key wait (the screen's colours, the box, the title and the
// shown texts in it) and its choices (each key and what it runs), with a
// warning for each thing a description cannot carry over. A draft is not a
// round trip: tolva writes a program of its own from it, not the one read.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "preview/batch/warning.h"
#include "preview/menu/menu_preview.h"

namespace tolva::preview {

struct DescriptionDraft {
  std::optional<std::string> description;  // CR LF lines; none when no menu could be drafted
  std::vector<Warning> warnings;           // at the program's lines, or line 0
  std::string refusal;                     // without a description: why
};

DescriptionDraft draftDescription(const MenuPreview& menu);

}  // namespace tolva::preview
