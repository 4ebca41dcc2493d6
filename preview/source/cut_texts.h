// The shown texts of a description that tolva cuts to the screen's width.
#pragma once

#include <cstdint>
#include <vector>

#include "preview/source/description_lines.h"

namespace tolva::preview {

// A choice whose text is longer than tolva keeps.
struct CutText {
  int choice = 0;           // counted from 1
  std::int64_t length = 0;  // of its trimmed line in the description
};

// The choices whose shown text tolva cuts, measured on the description's
// lines as tolva's own line reader reads them.
std::vector<CutText> cutShownTexts(const std::vector<DescriptionLine>& lines);

}  // namespace tolva::preview
