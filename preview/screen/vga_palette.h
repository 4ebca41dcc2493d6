// The sixteen colours of the PC text screen, in the standard VGA values, and
// how an attribute byte splits into them. Bit 7 makes the cell blink, as it
// does on a VGA text screen at its power-on setting (the mode 4DOS was seen
// in): the background is then one of the eight dark colours, and the
// character shows and hides in turn. (A windowed DOS box shows a bright
// background instead; the preview shows the full screen.)
#pragma once

#include <array>
#include <cstdint>

namespace tolva::preview {

struct Rgb {
  std::uint8_t red, green, blue;
};

// Colour 6 is brown, as most screens show yellow without BRIGHT.
inline constexpr std::array<Rgb, 16> kVgaPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

inline constexpr std::uint8_t kBlinkBit = 0x80;

constexpr int foregroundOf(std::uint8_t attribute) { return attribute & 0x0F; }
// 0-7: bit 7 is the blink, not part of the background.
constexpr int backgroundOf(std::uint8_t attribute) { return (attribute >> 4) & 0x07; }
constexpr bool blinks(std::uint8_t attribute) { return (attribute & kBlinkBit) != 0; }

}  // namespace tolva::preview
