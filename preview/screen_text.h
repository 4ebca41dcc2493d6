// A screen as lines of text: plain UTF-8 for files and diffs, or with ANSI
// colours for a terminal.
#pragma once

#include <string>

#include "preview/screen.h"

namespace tolva::preview {

// 25 lines, CP437 shown as Unicode, trailing blanks removed.
std::string plainScreenText(const Screen& screen);

// 25 lines of 80 cells in the terminal's 16 colours, each line ending with
// the colours reset.
std::string ansiScreenText(const Screen& screen);

}  // namespace tolva::preview
