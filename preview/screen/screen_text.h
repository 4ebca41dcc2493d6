// A screen as lines of text: plain UTF-8 for files and diffs, or with ANSI
// colours for a terminal; or as the cells of a console drawn cell by cell.
#pragma once

#include <string>

#include "platform/cell_console.h"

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

// 25 rows of 80 cells, CP437 shown as Unicode, each in its attribute (a
// console shows bit 7 as a bright background, as a windowed DOS box does),
// with the cursor on the cell where 4DOS leaves its cursor.
CellBlock consoleCellsOf(const Screen& screen);

}  // namespace tolva::preview
