/*
 * Renders a screen as plain text, as ANSI text or as console cells. Each form comes from a walk
 * over the cells row by row that turns CP437 bytes into Unicode and leaves the screen unchanged.
 * Only the plain form drops colours and trailing blanks; the other two keep all 80 columns.
 */
#include "preview/screen/screen_text.h"

#include "preview/screen/cp437.h"
#include "preview/screen/vga_palette.h"

namespace tolva::preview {
namespace {

bool blankCell(const Cell& cell) { return cell.character == ' ' || cell.character == 0; }

// The leading 0 resets first, so that a blink set by an earlier cell ends here. In true colour,
// attribute 0x87 gives "0;5;38;2;170;170;170;48;2;0;0;0".
std::string sgrOf(std::uint8_t attribute, TerminalColours colours) {
  return "\x1b[0;" + std::string(blinks(attribute) ? "5;" : "") +
         colourCode(colours, foregroundOf(attribute), false) + ";" +
         colourCode(colours, backgroundOf(attribute), true) + "m";
}

// From the start of the last row, back to the cursor's cell.
std::string cursorMove(const Screen& screen) {
  // Counts of 0 are skipped because terminals take them as 1. A cursor at row 3, column 5 gives 21
  // up and 5 right.
  std::string move = "\r";
  const int up = kScreenRows - 1 - screen.cursorRow();
  if (up > 0) move += "\x1b[" + std::to_string(up) + "A";
  if (screen.cursorColumn() > 0) move += "\x1b[" + std::to_string(screen.cursorColumn()) + "C";
  return move;
}

}  // namespace

std::string plainScreenText(const Screen& screen) {
  std::string out;
  for (int row = 0; row < kScreenRows; ++row) {
    int end = kScreenColumns;
    while (end > 0 && blankCell(screen.at(row, end - 1))) --end;
    for (int column = 0; column < end; ++column) appendUtf8(out, unicodeOfCp437(screen.at(row, column).character));
    out += '\n';
  }
  return out;
}

std::string ansiScreenText(const Screen& screen, TerminalColours colours) {
  std::string out;
  for (int row = 0; row < kScreenRows; ++row) {
    // No attribute byte equals -1, so each row sets its colours anew after the reset that ended
    // the row before.
    int current = -1;
    for (int column = 0; column < kScreenColumns; ++column) {
      const Cell& cell = screen.at(row, column);
      if (cell.attribute != current) {
        out += sgrOf(cell.attribute, colours);
        current = cell.attribute;
      }
      appendUtf8(out, unicodeOfCp437(cell.character));
    }
    out += "\x1b[0m";
    // A line end after the last row would put the terminal's cursor one row below where cursorMove
    // counts from.
    if (row + 1 < kScreenRows) out += '\n';
  }
  return out + cursorMove(screen);
}

CellBlock consoleCellsOf(const Screen& screen) {
  CellBlock block{kScreenColumns, kScreenRows, {}, screen.cursorRow(), screen.cursorColumn()};
  block.cells.reserve(static_cast<std::size_t>(kScreenColumns) * kScreenRows);
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const Cell& cell = screen.at(row, column);
      block.cells.push_back({unicodeOfCp437(cell.character), cell.attribute});
    }
  }
  return block;
}

}  // namespace tolva::preview
