// tolva-preview --tree FILE: every menu reachable from FILE, written out as
// menu_tree.h builds it; with --strict, a tree with warnings fails.
#pragma once

#include "preview/invocation/preview_options.h"
#include "preview/invocation/preview_platform.h"

namespace tolva::preview {

int runTreeMode(const PreviewPlatform& platform, const PreviewOptions& options);

}  // namespace tolva::preview
