#include "generator/menu_layout.h"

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
  layout.topRow = halfRoundedToEven(kScreenRows - entryCount);
  layout.leftColumn = halfRoundedToEven(kScreenColumns - menuWidth);
  // The rounded left column plus the exact half of the spare width, rounded
  // as a whole: 33 + 5 / 2 = 35.5 gives 36, not 33 + 2.
  layout.titleColumn = halfRoundedToEven(2 * layout.leftColumn + (menuWidth - titleLength));
  return layout;
}

}  // namespace tolva
