// Where the menu goes on a screen of 25 rows and 80 columns: the row of the
// first choice, the column of the choices and the rule, the column of the
// title.
#pragma once

#include <cstdint>

namespace tolva {

inline constexpr std::int64_t kScreenRows = 25;
inline constexpr std::int64_t kScreenColumns = 80;
// The box's rows above the first choice: border, empty row, title, rule.
inline constexpr std::int64_t kRowsAboveChoices = 4;

// Rows and columns in the numbering of drawbox, scrput and screen. They are
// never checked against the screen and may be negative or beyond it. Wide
// integers, so that no title length wraps.
struct MenuLayout {
  std::int64_t topRow = 0;       // row of the first choice
  std::int64_t leftColumn = 0;   // column of the rule and of every choice
  std::int64_t titleColumn = 0;  // column of the first character of the title
  std::int64_t menuWidth = 0;    // widest of the title and the descriptions
};

// value / 2 rounded to the nearest integer, a half going to the even one.
std::int64_t halfRoundedToEven(std::int64_t value);

// Centres the block of entryCount choice rows in 25 rows (but puts the first
// choice no higher than row 4, so the box starts on the screen) and the text
// area of menuWidth columns in 80 columns, and the title within the text area.
// Expects 0 <= titleLength <= menuWidth and 0 <= entryCount; exact for every
// such value.
MenuLayout computeLayout(std::int64_t entryCount, std::int64_t menuWidth, std::int64_t titleLength);

}  // namespace tolva
