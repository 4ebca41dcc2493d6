#include "generator/menu_layout.h"

#include <gtest/gtest.h>

#include <limits>

namespace tolva {
namespace {

TEST(HalfRoundedToEven, HalvesGoToTheEvenNeighbour) {
  struct Case {
    std::int64_t value;
    std::int64_t want;
  };
  const Case cases[] = {
      {21, 10}, {23, 12}, {7, 4}, {1, 0}, {0, 0}, {-1, 0}, {-3, -2}, {-5, -2}, {-10, -5}, {22, 11},
      {std::numeric_limits<std::int64_t>::max(), std::int64_t{1} << 62},
      {std::numeric_limits<std::int64_t>::min(), -(std::int64_t{1} << 62)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(halfRoundedToEven(c.value), c.want);
  }
}

// Every row of the worked tables of rows, columns and title columns, each
// entry count paired with one width and title length.
TEST(ComputeLayout, CentresOnTwentyFiveRowsAndEightyColumns) {
  struct Case {
    std::int64_t entryCount, menuWidth, titleLength;
    std::int64_t topRow, leftColumn, titleColumn;
  };
  const Case cases[] = {
      {1, 15, 8, 12, 32, 36},    {2, 14, 9, 12, 33, 36},    {3, 20, 5, 11, 30, 38},
      {4, 20, 7, 10, 30, 36},    {5, 21, 20, 10, 30, 30},   {6, 21, 0, 10, 30, 40},
      {7, 10, 10, 9, 35, 35},    {8, 79, 2, 8, 0, 38},      {9, 90, 90, 8, -5, -5},
      {10, 0, 0, 8, 40, 40},     {11, 1, 0, 7, 40, 40},     {12, 14, 14, 6, 33, 33},
      {13, 23, 23, 6, 28, 28},   {14, 75, 75, 6, 2, 2},     {15, 76, 0, 5, 2, 40},
      {16, 77, 0, 4, 2, 40},     {17, 78, 0, 4, 1, 40},     {18, 80, 80, 4, 0, 0},
      {19, 81, 81, 4, 0, 0},     {1, 82, 82, 12, -1, -1},   {2, 83, 83, 12, -2, -2},
      {3, 83, 0, 11, -2, 40},    {18, 15, 1, 4, 32, 39},    {19, 1, 1, 4, 40, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.entryCount << " entries, width " << c.menuWidth
                                      << ", title " << c.titleLength);
    const MenuLayout layout = computeLayout(c.entryCount, c.menuWidth, c.titleLength);
    EXPECT_EQ(layout.topRow, c.topRow);
    EXPECT_EQ(layout.leftColumn, c.leftColumn);
    EXPECT_EQ(layout.titleColumn, c.titleColumn);
    EXPECT_EQ(layout.menuWidth, c.menuWidth);
  }
}

TEST(ComputeLayout, HugeWidthsStayExact) {
  // A title of 1 GiB is the widest text: the title starts where the rule does.
  const std::int64_t gib = std::int64_t{1} << 30;
  const MenuLayout title = computeLayout(1, gib, gib);
  EXPECT_EQ(title.leftColumn, 40 - gib / 2);
  EXPECT_EQ(title.titleColumn, 40 - gib / 2);

  // The widest width a length can have: (80 - max) / 2 = -2^62 + 40.5, to the
  // even -2^62 + 40; the empty title then sits at 40 again.
  const std::int64_t max = std::numeric_limits<std::int64_t>::max();
  const MenuLayout widest = computeLayout(19, max, 0);
  EXPECT_EQ(widest.leftColumn, -(std::int64_t{1} << 62) + 40);
  EXPECT_EQ(widest.titleColumn, 40);
}

}  // namespace
}  // namespace tolva
