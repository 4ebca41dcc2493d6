// tolva-preview --live: the menu run on the terminal key by key, as 4DOS
// runs it. The 80x25 screen is drawn in colour with a status line under it
// (what the last key did, which menu waits, the key that leaves) and the
// menu's warnings; real key presses are read raw and taken as the values
// INKEY stores. A key that starts another menu goes into it, and back, as
// 4DOS goes.
#pragma once

#include "preview/invocation/preview_options.h"
#include "preview/invocation/preview_platform.h"

namespace tolva::preview {

// The least terminal that holds the screen and its status line.
inline constexpr int kLiveRows = 27;
inline constexpr int kLiveColumns = 80;

// Runs until the leave key (terminal_keys.h) or the end of the terminal's
// input; refuses without a terminal. Returns the exit status.
int runLivePreview(const PreviewPlatform& platform, const PreviewOptions& options);

}  // namespace tolva::preview
