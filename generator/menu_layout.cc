#include "generator/menu_layout.h"

#include <algorithm>

namespace tolva {

std::int64_t halfRoundedToEven(std::int64_t value) {
  // The shift rounds toward minus infinity, so an odd value lies exactly
  // halfway between half and half + 1; the even one of the two wins.
  const std::int64_t half = value >> 1;
  if ((value & 1) == 0 || (half & 1) == 0) return half;
  return half + 1;
}

MenuLayout computeLayout(std::int64_t entryCount, std::int64_t menuWidth, std::int64_t titleLength) {
  // With the operands non-negative none of these can leave the range of the
  // type: 2 * leftColumn lies within one of 80 - menuWidth.
  MenuLayout layout;
  layout.menuWidth = menuWidth;
  // The box's top border sits four rows above the first choice and is never
  // put above the screen's first row: only 19 choices would put it on row -1,
  // where 4DOS reads "drawbox-1" as one unknown word and draws no box.
  layout.topRow = std::max(halfRoundedToEven(kScreenRows - entryCount), kRowsAboveChoices);
  layout.leftColumn = halfRoundedToEven(kScreenColumns - menuWidth);
  // The rounded left column plus the exact half of the spare width, rounded
  // as a whole: 33 + 5 / 2 = 35.5 gives 36, not 33 + 2.
  layout.titleColumn = halfRoundedToEven(2 * layout.leftColumn + (menuWidth - titleLength));
  return layout;
}

}  // namespace tolva
