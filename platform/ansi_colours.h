// The 16 colours of the PC palette as ANSI terminal colours (SGR numbers).
#pragma once

namespace tolva {

// 30-37 and, for the bright colours 8-15, 90-97.
int ansiForeground(int pcColour);
// 40-47 and, for the bright colours 8-15, 100-107.
int ansiBackground(int pcColour);

}  // namespace tolva
