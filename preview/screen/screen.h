// The 80x25 text screen a batch program draws on: one CP437 byte and one
// colour attribute per cell, and the cursor that TTY output moves.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tolva::preview {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr std::uint8_t kNormalAttribute = 0x07;  // white on black

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = kNormalAttribute;
};

class Screen {
 public:
  Screen();

  const Cell& at(int row, int column) const { return cells_[index(row, column)]; }
  Cell& at(int row, int column) { return cells_[index(row, column)]; }
  static bool onScreen(int row, int column) {
    return row >= 0 && row < kScreenRows && column >= 0 && column < kScreenColumns;
  }

  // Every cell becomes a blank in the attribute; the cursor goes home.
  void clear(std::uint8_t attribute);
  // Writes one cell as video memory is written; off-screen cells are ignored.
  void put(int row, int column, std::uint8_t character, std::uint8_t attribute);
  // Changes the attribute of the cell at a linear position (row * 80 +
  // column), as a write past column 79 runs on into the next row.
  void setAttributeAt(int linear, std::uint8_t attribute);

  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  void moveCursor(int row, int column);
  // Prints text as TTY output at the cursor: each character takes the
  // attribute already in its cell; CR, LF and BS move the cursor; the line
  // wraps as soon as it is full, and the screen scrolls up at the bottom.
  void writeTty(std::string_view text);

 private:
  static int index(int row, int column) { return row * kScreenColumns + column; }
  void scrollUp();
  void advanceLine();
  void wrapLine();

  std::array<Cell, kScreenRows * kScreenColumns> cells_;
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
};

}  // namespace tolva::preview
