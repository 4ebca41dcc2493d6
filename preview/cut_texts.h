// The shown texts of a description that tolva cuts to the screen's width.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace tolva::preview {

// A choice whose text is longer than tolva keeps.
struct CutText {
  int choice = 0;           // counted from 1
  std::int64_t length = 0;  // of its trimmed line in the description
};

// The choices of the description at descriptionPath whose shown text tolva
// cuts, measured by tolva's own line reader. A description that cannot be
// read to its end gives the choices found before that.
std::vector<CutText> cutShownTexts(FileSystem& files, const std::string& descriptionPath);

}  // namespace tolva::preview
