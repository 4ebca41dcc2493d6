// The CP437 bytes DRAWBOX draws its frame with, by style.
#pragma once

#include <cstdint>

namespace tolva::preview {

struct BoxCharacters {
  std::uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

// Style 0 is a frame of full blocks; any style other than 0, 2, 3 or 4 draws
// as style 1 (single lines).
constexpr BoxCharacters boxCharactersOfStyle(int style) {
  switch (style) {
    case 0: return {0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB};
    case 2: return {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};  // double
    case 3: return {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA};  // single across, double down
    case 4: return {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3};  // double across, single down
    default: return {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};  // single
  }
}

}  // namespace tolva::preview
