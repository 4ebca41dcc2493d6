#include "preview/screen/screen.h"

namespace tolva::preview {

Screen::Screen() { clear(kNormalAttribute); }

void Screen::clear(std::uint8_t attribute) {
  cells_.fill(Cell{' ', attribute});
  cursorRow_ = 0;
  cursorColumn_ = 0;
}

void Screen::put(int row, int column, std::uint8_t character, std::uint8_t attribute) {
  if (!onScreen(row, column)) return;
  cells_[index(row, column)] = Cell{character, attribute};
}

void Screen::setAttributeAt(int linear, std::uint8_t attribute) {
  if (linear < 0 || linear >= kScreenRows * kScreenColumns) return;
  cells_[linear].attribute = attribute;
}

void Screen::moveCursor(int row, int column) {
  cursorRow_ = row;
  cursorColumn_ = column;
}

void Screen::scrollUp() {
  // The new bottom row is blank in the attribute found at the cursor, as the
  // PC's video services scroll for TTY output.
  const std::uint8_t attribute = at(kScreenRows - 1, cursorColumn_ < kScreenColumns ? cursorColumn_ : 0).attribute;
  for (int row = 1; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) at(row - 1, column) = at(row, column);
  }
  for (int column = 0; column < kScreenColumns; ++column) at(kScreenRows - 1, column) = Cell{' ', attribute};
}

void Screen::advanceLine() {
  if (cursorRow_ + 1 < kScreenRows) {
    ++cursorRow_;
  } else {
    scrollUp();
  }
}

void Screen::writeTty(std::string_view text) {
  for (const char byte : text) {
    const auto character = static_cast<std::uint8_t>(byte);
    if (character == '\r') {
      cursorColumn_ = 0;
    } else if (character == '\n') {
      advanceLine();
    } else if (character == '\b') {
      if (cursorColumn_ > 0) --cursorColumn_;
    } else if (character == 7) {
      // The bell makes a sound and prints nothing.
    } else {
      if (cursorColumn_ >= kScreenColumns) wrapLine();
      Cell& cell = at(cursorRow_, cursorColumn_);
      cell.character = character;
      // The PC's TTY output goes to the next row as soon as a row is full,
      // so a line end right after column 79 leaves a blank row.
      if (++cursorColumn_ >= kScreenColumns) wrapLine();
    }
  }
}

void Screen::wrapLine() {
  cursorColumn_ = 0;
  advanceLine();
}

}  // namespace tolva::preview
