/*
 * Counts the cells between the window's inclusive edges: rows 0 to 24 make 25.
 */
#include "platform/win32_console_window.h"

namespace tolva {

TerminalSize consoleWindowSize(HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(output, &info)) return {};
  return {info.srWindow.Bottom - info.srWindow.Top + 1, info.srWindow.Right - info.srWindow.Left + 1};
}

}  // namespace tolva
