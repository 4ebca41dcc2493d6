// The shapes of code page 437's line and block characters as pixels of a
// cell, drawn as a VGA text screen draws them: a line reaches the very edge
// of its cell, so a box's lines run on unbroken from cell to cell (a text
// font leaves gaps between rows and seams between cells).
#pragma once

#include <cstdint>
#include <vector>

namespace tolva::preview {

// A rectangle of pixels inside a cell, from its top left corner.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;

  bool operator==(const PixelRect&) const = default;
};

// Whether a byte is one of the line characters (0xB3-0xDA) or the blocks
// (0xDB-0xDF) that are drawn as geometry rather than from a font.
bool isLineGlyph(std::uint8_t character);

// The foreground pixels of a line or block character in a cell of width x
// height pixels, as rectangles that do not overlap; empty for any other
// byte. Lines are two pixels thick; a double line is two of them with a
// two-pixel gap.
std::vector<PixelRect> lineGlyphRects(std::uint8_t character, int width, int height);

}  // namespace tolva::preview
