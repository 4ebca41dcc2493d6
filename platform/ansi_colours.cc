#include "platform/ansi_colours.h"

namespace tolva {
namespace {

// The PC palette lists blue before red; ANSI lists red first.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

int ansiForeground(int pcColour) { return (pcColour & 8 ? 90 : 30) + kAnsiOfPc[pcColour & 7]; }

int ansiBackground(int pcColour) { return (pcColour & 8 ? 100 : 40) + kAnsiOfPc[pcColour & 7]; }

}  // namespace tolva
