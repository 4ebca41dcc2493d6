// tolva-preview FILE: the screen the menu shows as it waits for its key (in
// the terminal's colours, as text, or as an HTML page), its key table with
// --keys, what a key does with --key, and the warnings, each at the line of
// the file its author edits.
#pragma once

#include "preview/invocation/preview_options.h"
#include "preview/invocation/preview_platform.h"

namespace tolva::preview {

int runShowMode(const PreviewPlatform& platform, const PreviewOptions& options);

}  // namespace tolva::preview
