#include "preview/screen/line_glyphs.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tolva::preview {
namespace {

constexpr std::uint8_t kFirstLine = 0xB3;
constexpr std::uint8_t kLastLine = 0xDA;
constexpr std::uint8_t kFullBlock = 0xDB;
constexpr std::uint8_t kUpperHalf = 0xDF;
constexpr int kThickness = 2;

// The arms of each line character from 0xB3 on, as four digits: up, down,
// left, right; 0 no arm, 1 a single line, 2 a double line.
constexpr std::array<std::string_view, kLastLine - kFirstLine + 1> kArms = {
    "1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200",  // B3-BA
    "0220", "2020", "2010", "1020", "0110", "1001", "1011", "0111",  // BB-C2
    "1101", "0011", "1111", "1102", "2201", "2002", "0202", "2022",  // C3-CA
    "0222", "2202", "0022", "2222", "1022", "2011", "0122", "0211",  // CB-D2
    "2001", "1002", "0102", "0201", "2211", "1122", "1010", "0101",  // D3-DA
};

// The cell's pixels, set one rectangle at a time, read back as rectangles.
class Bitmap {
 public:
  Bitmap(int width, int height) : width_(width), height_(height), ink_(static_cast<std::size_t>(width * height)) {}

  void fill(int x0, int y0, int x1, int y1, bool ink) {
    for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y) {
      for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) ink_[static_cast<std::size_t>(y * width_ + x)] = ink;
    }
  }

  // Runs of ink per pixel row; a run repeated by the rows below it becomes
  // one taller rectangle.
  std::vector<PixelRect> rects() const {
    std::vector<PixelRect> out;
    std::vector<PixelRect> open;  // the runs of the row above, still growing
    for (int y = 0; y <= height_; ++y) {
      std::vector<PixelRect> row;
      for (int x = 0; y < height_ && x < width_;) {
        if (!inkAt(x, y)) {
          ++x;
          continue;
        }
        const int start = x;
        while (x < width_ && inkAt(x, y)) ++x;
        row.push_back(PixelRect{start, y, x - start, 1});
      }
      std::vector<PixelRect> next;
      for (PixelRect& run : open) {
        bool continued = false;
        for (PixelRect& below : row) {
          if (below.width > 0 && below.x == run.x && below.width == run.width) {
            ++run.height;
            next.push_back(run);
            below.width = 0;  // taken
            continued = true;
            break;
          }
        }
        if (!continued) out.push_back(run);
      }
      for (const PixelRect& run : row) {
        if (run.width > 0) next.push_back(run);
      }
      open = std::move(next);
    }
    return out;
  }

 private:
  bool inkAt(int x, int y) const { return ink_[static_cast<std::size_t>(y * width_ + x)]; }

  int width_, height_;
  std::vector<bool> ink_;
};

struct Arms {
  int up, down, left, right;
};

// c: the left edge of a single vertical line; r: the top edge of a single
// horizontal one. A double line's two strokes lie one thickness either side.
void drawLines(Bitmap& bitmap, const Arms& arms, int width, int height) {
  const int t = kThickness;
  const int c = (width - t) / 2;
  const int r = (height - t) / 2;
  const int vertical = std::max(arms.up, arms.down);
  const int horizontal = std::max(arms.left, arms.right);
  const bool across = arms.left != 0 && arms.right != 0;
  const bool upright = arms.up != 0 && arms.down != 0;

  if (vertical == 2 && horizontal == 2) {
    // Both double: the wide bands of the arms, less the gaps between their
    // strokes, which meet in the middle so that each corner turns inside.
    if (arms.up) bitmap.fill(c - t, 0, c + 2 * t, r + 2 * t, true);
    if (arms.down) bitmap.fill(c - t, r - t, c + 2 * t, height, true);
    if (arms.left) bitmap.fill(0, r - t, c + 2 * t, r + 2 * t, true);
    if (arms.right) bitmap.fill(c - t, r - t, width, r + 2 * t, true);
    if (arms.up) bitmap.fill(c, 0, c + t, r + t, false);
    if (arms.down) bitmap.fill(c, r, c + t, height, false);
    if (arms.left) bitmap.fill(0, r, c + t, r + t, false);
    if (arms.right) bitmap.fill(c, r, width, r + t, false);
    return;
  }
  if (vertical == 2) {
    const int top = arms.up ? 0 : r;
    const int bottom = arms.down ? height : r + t;
    bitmap.fill(c - t, top, c, bottom, true);
    bitmap.fill(c + t, top, c + 2 * t, bottom, true);
    // A single line across meets the nearer stroke of a line that runs on,
    // and both strokes of one that turns.
    if (horizontal == 1) {
      const int from = arms.left ? 0 : (upright ? c + t : c - t);
      const int to = arms.right ? width : (upright ? c : c + 2 * t);
      bitmap.fill(from, r, to, r + t, true);
    }
    return;
  }
  if (horizontal == 2) {
    const int from = arms.left ? 0 : c;
    const int to = arms.right ? width : c + t;
    bitmap.fill(from, r - t, to, r, true);
    bitmap.fill(from, r + t, to, r + 2 * t, true);
    if (vertical == 1) {
      const int top = arms.up ? 0 : (across ? r + t : r - t);
      const int bottom = arms.down ? height : (across ? r : r + 2 * t);
      bitmap.fill(c, top, c + t, bottom, true);
    }
    return;
  }
  if (vertical == 1) bitmap.fill(c, arms.up ? 0 : r, c + t, arms.down ? height : r + t, true);
  if (horizontal == 1) bitmap.fill(arms.left ? 0 : c, r, arms.right ? width : c + t, r + t, true);
}

}  // namespace

bool isLineGlyph(std::uint8_t character) { return character >= kFirstLine && character <= kUpperHalf; }

std::vector<PixelRect> lineGlyphRects(std::uint8_t character, int width, int height) {
  if (!isLineGlyph(character)) return {};
  Bitmap bitmap(width, height);
  switch (character) {
    case kFullBlock: bitmap.fill(0, 0, width, height, true); break;
    case 0xDC: bitmap.fill(0, height / 2, width, height, true); break;  // lower half
    case 0xDD: bitmap.fill(0, 0, width / 2, height, true); break;       // left half
    case 0xDE: bitmap.fill(width / 2, 0, width, height, true); break;   // right half
    case kUpperHalf: bitmap.fill(0, 0, width, height / 2, true); break;
    default: {
      const std::string_view arms = kArms[character - kFirstLine];
      drawLines(bitmap, Arms{arms[0] - '0', arms[1] - '0', arms[2] - '0', arms[3] - '0'}, width, height);
    }
  }
  return bitmap.rects();
}

}  // namespace tolva::preview
