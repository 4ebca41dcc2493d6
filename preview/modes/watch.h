// --watch: what a mode shows, drawn again each time the files it was made
// from change, until Ctrl-C (or q) on the terminal; the terminal's settings
// and colours are left as they were.
#pragma once

#include <functional>
#include <string>

#include "preview/invocation/preview_platform.h"

namespace tolva::preview {

// draw() shows the mode's output once; look() tells what it was made from
// as a text that any change of it changes (versionText, cheap enough to ask
// four times a second). The output is
// drawn again on a blank terminal each time look() changes, or the window
// changes size. Returns the exit status: 0 when a key ends it, 1 without a
// terminal.
int watchUntilBreak(const PreviewPlatform& platform, std::string_view watched, const std::function<void()>& draw,
                    const std::function<std::string()>& look);

// A file's version as a text for look(): its size and the host's marks of a
// change (FileVersion), or that it is not there.
std::string versionText(const std::optional<FileVersion>& version);

}  // namespace tolva::preview
