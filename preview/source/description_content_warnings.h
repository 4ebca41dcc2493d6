// Warnings about what a description's lines say, where 4DOS shows the menu
// otherwise than its author most likely meant though tolva takes it: an
// empty title or command, a choice of empty lines, a text in the colour of
// its background, a tab in a shown text.
#pragma once

#include <vector>

#include "preview/batch/warning.h"
#include "preview/source/description_lines.h"

namespace tolva::preview {

// Adds the warnings, each at the line and column of its cause; a choice of
// empty lines takes the place of the warnings already given at its lines.
void warnAboutDescriptionContent(const std::vector<DescriptionLine>& lines, std::vector<Warning>& warnings);

}  // namespace tolva::preview
