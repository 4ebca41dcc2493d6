// The sixteen colours of the PC text screen, in the standard VGA values, and
// how an attribute byte splits into them. Bit 7 is shown as a bright
// background (as a windowed DOS box always shows it), never as blinking.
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

constexpr int foregroundOf(std::uint8_t attribute) { return attribute & 0x0F; }
constexpr int backgroundOf(std::uint8_t attribute) { return (attribute >> 4) & 0x0F; }

}  // namespace tolva::preview
