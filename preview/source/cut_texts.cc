/*
 * Steps through the lines entry by entry after the header and numbers the choices from 1.
 */
#include "preview/source/cut_texts.h"

#include "description/description_reader.h"
#include "description/menu_description.h"

namespace tolva::preview {

std::vector<CutText> cutShownTexts(const std::vector<DescriptionLine>& lines) {
  std::vector<CutText> cut;
  int choice = 1;
  for (std::size_t at = kHeaderLines; at < lines.size(); at += kLinesPerEntry, ++choice) {
    // Measures the recorded length, not the kept start, which may be shorter; a text of exactly
    // kDescriptionWidth is not cut.
    if (lines[at].length > static_cast<std::int64_t>(kDescriptionWidth)) cut.push_back({choice, lines[at].length});
  }
  return cut;
}

}  // namespace tolva::preview
