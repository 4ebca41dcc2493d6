// The main sequence of tolva-preview: take a batch program (or compile a
// description into one), run it to its INKEY, show the screen, answer
// --key, and report the warnings.
#pragma once

#include <string>
#include <vector>

#include "preview/invocation/preview_platform.h"

namespace tolva::preview {

int runPreview(const PreviewPlatform& platform, const std::vector<std::string>& arguments);

}  // namespace tolva::preview
