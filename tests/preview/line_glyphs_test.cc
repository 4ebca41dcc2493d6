// The pixel shapes of the line characters: each arm reaches its cell's edge
// in the same place as the matching arm of the next cell, and the corners
// and junctions turn as the characters show them.
#include "preview/screen/line_glyphs.h"

#include <gtest/gtest.h>

#include <string>

namespace tolva::testing {
namespace {

using preview::isLineGlyph;
using preview::lineGlyphRects;
using preview::PixelRect;

constexpr int kWidth = 10;
constexpr int kHeight = 20;

// The glyph as rows of '#' and '.'.
std::vector<std::string> picture(std::uint8_t character) {
  std::vector<std::string> rows(kHeight, std::string(kWidth, '.'));
  for (const PixelRect& rect : lineGlyphRects(character, kWidth, kHeight)) {
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
      for (int x = rect.x; x < rect.x + rect.width; ++x) {
        EXPECT_EQ(rows[y][x], '.') << "rectangles overlap in " << int(character);
        rows[y][x] = '#';
      }
    }
  }
  return rows;
}

std::string column(const std::vector<std::string>& rows, int x) {
  std::string out;
  for (const std::string& row : rows) out += row[x];
  return out;
}

TEST(LineGlyphs, CornersAndJunctionsTurnAsTheCharactersShow) {
  struct Case {
    std::uint8_t character;
    std::vector<std::string> rows;  // rows 6 to 13 of 20; the rest repeat row 5 or row 14
  };
  const std::vector<Case> cases = {
      {0xC9, {"..........", "..########", "..########", "..##......", "..##......", "..##..####", "..##..####", "..##..##.."}},  // ╔
      {0xCE, {"..##..##..", "####..####", "####..####", "..........", "..........", "####..####", "####..####", "..##..##.."}},  // ╬
      {0xD1, {"..........", "##########", "##########", "..........", "..........", "##########", "##########", "....##...."}},  // ╤
      {0xB6, {"..##..##..", "..##..##..", "..##..##..", "####..##..", "####..##..", "..##..##..", "..##..##..", "..##..##.."}},  // ╢
      {0xBE, {"....##....", "######....", "######....", "....##....", "....##....", "######....", "######....", ".........."}},  // ╛
      {0xC5, {"....##....", "....##....", "....##....", "##########", "##########", "....##....", "....##....", "....##...."}},  // ┼
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.character));
    const auto rows = picture(c.character);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(rows[6 + i], c.rows[i]) << "row " << 6 + i;
  }
}

// Which edge pixels an arm inks: none, one stroke, or two.
int strokes(const std::string& edge) {
  int count = 0;
  for (std::size_t i = 0; i < edge.size(); ++i) count += edge[i] == '#' && (i == 0 || edge[i - 1] == '.');
  return count;
}

TEST(LineGlyphs, EveryArmMeetsTheMatchingArmOfTheNextCellExactly) {
  for (int a = 0xB3; a <= 0xDA; ++a) {
    const auto upper = picture(static_cast<std::uint8_t>(a));
    for (int b = 0xB3; b <= 0xDA; ++b) {
      const auto lower = picture(static_cast<std::uint8_t>(b));
      const std::string down = upper.back();
      const std::string up = lower.front();
      if (strokes(down) != 0 && strokes(down) == strokes(up)) {
        EXPECT_EQ(down, up) << a << " above " << b;
      }
      const std::string right = column(upper, kWidth - 1);
      const std::string left = column(lower, 0);
      if (strokes(right) != 0 && strokes(right) == strokes(left)) {
        EXPECT_EQ(right, left) << a << " left of " << b;
      }
    }
  }
  // The strokes at the edges: ║ two above and below, none at the sides.
  const auto bar = picture(0xBA);
  EXPECT_EQ(strokes(bar.front()), 2);
  EXPECT_EQ(strokes(bar.back()), 2);
  EXPECT_EQ(strokes(column(bar, 0)), 0);
  EXPECT_EQ(strokes(column(picture(0xC4), 0)), 1);
}

TEST(LineGlyphs, BlocksFillTheirPartOfTheCellAndOtherBytesAreLeftToTheFont) {
  EXPECT_EQ(lineGlyphRects(0xDB, kWidth, kHeight), (std::vector<PixelRect>{{0, 0, kWidth, kHeight}}));
  EXPECT_EQ(lineGlyphRects(0xDC, kWidth, kHeight), (std::vector<PixelRect>{{0, 10, kWidth, 10}}));
  EXPECT_EQ(lineGlyphRects(0xDE, kWidth, kHeight), (std::vector<PixelRect>{{5, 0, 5, kHeight}}));
  for (const int byte : {int{'A'}, int{' '}, 0xB0, 0xB2, 0xE0}) {
    EXPECT_FALSE(isLineGlyph(static_cast<std::uint8_t>(byte)));
    EXPECT_TRUE(lineGlyphRects(static_cast<std::uint8_t>(byte), kWidth, kHeight).empty());
  }
}

}  // namespace
}  // namespace tolva::testing
