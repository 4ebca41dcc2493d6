// --watch: what a mode shows, drawn again each time the files it was made
// from change, until Ctrl-C (or q) on the terminal; the terminal's settings
// and colours are left as they were.
#pragma once

#include <functional>
#include <string>

#include "preview/invocation/preview_platform.h"

namespace tolva::preview {

// draw() shows the mode's output once; look() reads what it was made from
// and sums it up, so that a change of it is a new text. The output is
// drawn again on a blank terminal each time look() changes, or the window
// changes size. Returns the exit status: 0 when a key ends it, 1 without a
// terminal.
int watchUntilBreak(const PreviewPlatform& platform, std::string_view watched, const std::function<void()>& draw,
                    const std::function<std::string()>& look);

// What a host file holds, summed up for look(): its size and first bytes,
// or that it is not there.
std::string hostFileSum(HostFiles& files, const std::string& path);

}  // namespace tolva::preview
