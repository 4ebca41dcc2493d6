// A console drawn cell by cell: each cell a character in one of the PC's 16
// colours, as the Windows console holds its screen. Screens are shown on it
// as cells rather than as a terminal's codes, so that every such console
// shows them alike, whatever it makes of those codes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/failure_code.h"
#include "platform/terminal_size.h"

namespace tolva {

struct ConsoleCell {
  char32_t character = U' ';
  std::uint8_t attribute = 0x07;  // foreground in bits 0-3, background in bits 4-7
};

// A block of cells, row after row, and the cell of it where the console's
// cursor is left.
struct CellBlock {
  int width = 0;
  int height = 0;
  std::vector<ConsoleCell> cells;  // width * height
  int cursorRow = 0;
  int cursorColumn = 0;
};

class CellConsole {
 public:
  virtual ~CellConsole() = default;
  // The console's window.
  virtual TerminalSize windowSize() = 0;
  // Shows the block on the lines after the text already on the console,
  // which moves up as it would for text written there; the cursor is left
  // on the block's cursor.
  virtual FailureCode showBelowText(const CellBlock& block) = 0;
  // Shows the block at the top of the window and lines of UTF-8 text under
  // it, each on a row of its own in the console's own colours, cut at the
  // window's edge; the rest of the window is blanked. The cursor is left on
  // the block's cursor (so an empty block with no lines blanks the window
  // and leaves the cursor at its top left, as a terminal's clear does).
  virtual FailureCode showInWindow(const CellBlock& block, const std::vector<std::string>& linesBelow) = 0;
  // Puts the cursor at the start of the window's row (from 0), for what the
  // console shows after the program.
  virtual void placeCursor(int row) = 0;
};

}  // namespace tolva
