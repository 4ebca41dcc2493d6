#include "preview/screen/terminal_colours.h"

#include "platform/ansi_colours.h"

namespace tolva::preview {
namespace {

// The levels of xterm's 6x6x6 colour cube (codes 16-231) and its grey ramp
// (232-255: 8, 18, ..., 238).
constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

int squaredDistance(int r, int g, int b, const Rgb& rgb) {
  const int dr = r - rgb.red, dg = g - rgb.green, db = b - rgb.blue;
  return dr * dr + dg * dg + db * db;
}

// The xterm colour, of the cube and the grey ramp, closest to rgb.
int nearest256(const Rgb& rgb) {
  int best = 16;
  int bestDistance = 1 << 30;
  for (int i = 0; i < 216; ++i) {
    const int d = squaredDistance(kCubeLevels[i / 36], kCubeLevels[i / 6 % 6], kCubeLevels[i % 6], rgb);
    if (d < bestDistance) {
      best = 16 + i;
      bestDistance = d;
    }
  }
  for (int i = 0; i < 24; ++i) {
    const int level = 8 + 10 * i;
    const int d = squaredDistance(level, level, level, rgb);
    if (d < bestDistance) {
      best = 232 + i;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

TerminalColours terminalColoursOf(std::string_view colorterm, std::string_view term) {
  if (colorterm == "truecolor" || colorterm == "24bit") return TerminalColours::kTrueColour;
  if (term.find("256color") != std::string_view::npos) return TerminalColours::k256;
  return TerminalColours::k16;
}

std::string colourCode(TerminalColours colours, int vgaColour, bool background) {
  const Rgb& rgb = kVgaPalette[vgaColour & 15];
  switch (colours) {
    case TerminalColours::kTrueColour:
      return std::string(background ? "48" : "38") + ";2;" + std::to_string(rgb.red) + ";" +
             std::to_string(rgb.green) + ";" + std::to_string(rgb.blue);
    case TerminalColours::k256:
      return std::string(background ? "48" : "38") + ";5;" + std::to_string(nearest256(rgb));
    case TerminalColours::k16:
      break;
  }
  // Sixteen colours have only the eight dark ones for a background.
  return std::to_string(background ? ansiBackground(vgaColour & 7) : ansiForeground(vgaColour));
}

}  // namespace tolva::preview
