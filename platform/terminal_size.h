// The size of a terminal's or a console's window in character cells.
#pragma once

namespace tolva {

// 0 when unknown.
struct TerminalSize {
  int rows = 0;
  int columns = 0;
};

}  // namespace tolva
