// How many colours the terminal the screen is shown on takes, from what it
// says of itself, and the SGR codes that give a VGA colour on it.
#pragma once

#include <string>
#include <string_view>

#include "preview/screen/vga_palette.h"

namespace tolva::preview {

enum class TerminalColours {
  k16,         // the ANSI colours; colour 6 is the terminal's own yellow
  k256,        // xterm's 256 colours: the nearest to each VGA colour
  kTrueColour  // 24-bit codes: the VGA colours exactly
};

// COLORTERM "truecolor" or "24bit" gives kTrueColour; else a TERM naming
// "256color" gives k256; else k16.
TerminalColours terminalColoursOf(std::string_view colorterm, std::string_view term);

// The SGR parameters for a VGA colour (0-15) as foreground or background:
// "93", "38;5;130", "48;2;170;85;0". On 16 colours a background is one of
// the eight dark ones.
std::string colourCode(TerminalColours colours, int vgaColour, bool background);

}  // namespace tolva::preview
