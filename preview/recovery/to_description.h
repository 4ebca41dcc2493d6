// tolva-preview --to-description OUT FILE: the description from which tolva
// writes the batch program FILE again, byte for byte.
#pragma once

#include <string>

#include "preview/invocation/preview_platform.h"

namespace tolva::preview {

// Writes the description to descriptionPath, through the same safe
// replacement as tolva's batch program; a program tolva could not have
// written is refused with its first departing line, and nothing is written.
// A file already at descriptionPath that holds the very same bytes is left
// as it is; one that holds others is replaced only when asked (force).
struct DescriptionWriting {
  bool force = false;
  // Draft the description from any menu program, as far as the preview
  // reads it, instead of reading back the one tolva wrote it from.
  bool draft = false;
};

int writeDescriptionOf(const PreviewPlatform& platform, const std::string& batchPath,
                       const std::string& descriptionPath, DescriptionWriting writing);

}  // namespace tolva::preview
