// The window of a Windows console: the part of its screen buffer it shows.
#pragma once

#include <windows.h>

#include "platform/terminal_size.h"

namespace tolva {

// The window's size in cells; 0 when output is no console.
TerminalSize consoleWindowSize(HANDLE output);

}  // namespace tolva
