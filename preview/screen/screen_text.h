// A screen as lines of text: plain UTF-8 for files and diffs, or with ANSI
// colours for a terminal.
#pragma once

#include <string>

#include "preview/screen/screen.h"
#include "preview/screen/terminal_colours.h"

namespace tolva::preview {

// 25 lines, CP437 shown as Unicode, trailing blanks removed.
std::string plainScreenText(const Screen& screen);

// 25 lines of 80 cells in the terminal's colours (cells with bit 7 set
// blink), the colours reset at the end of each line; the last line has no
// line end, and the terminal's cursor is then put back on the cell where
// 4DOS leaves its cursor, as the screen's cursor says.
std::string ansiScreenText(const Screen& screen, TerminalColours colours);

}  // namespace tolva::preview
