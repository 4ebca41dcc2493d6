// Screens on the Windows console as its own cells (WriteConsoleOutputW),
// the way full-screen console programs draw: every console shows them
// alike, the old console window, Windows Terminal and Wine's console on a
// terminal, whatever each makes of a terminal's codes. The console's text
// colours and its cursor's shape are never changed.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32_console_window.h"
#include "platform/win32_errors.h"
#include "platform/win32_host.h"

namespace tolva {
namespace {

// Call this straight after the call that failed, since a later Windows call may overwrite the
// thread's last error.
FailureCode lastFailure() { return codeFromWin32Error(::GetLastError(), FileOp::kConsoleWrite); }

// A cell holds one UTF-16 unit, so a character that needs two becomes a single question mark and
// the columns after it stay in line: U+2588 passes unchanged, U+1F600 does not.
WCHAR wideOf(char32_t c) { return c < 0x10000 ? static_cast<WCHAR>(c) : L'?'; }

std::wstring wideOfUtf8(const std::string& text) {
  // MultiByteToWideChar reports a length of zero as an error, so empty text never reaches it.
  if (text.empty()) return {};
  // With no buffer the call only measures. The byte count is passed, so no terminator is counted:
  // the two bytes of an e with an acute accent give 1.
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// Cells for WriteConsoleOutputW, width by height, all one blank.
struct CellGrid {
  CellGrid(int w, int h, WORD attributes) : width(w), height(h), cells(static_cast<std::size_t>(w) * h) {
    for (CHAR_INFO& cell : cells) {
      cell.Char.UnicodeChar = L' ';
      cell.Attributes = attributes;
    }
  }
  // Row by row, the order WriteConsoleOutputW reads: at width 80, row 2, column 5 is cell 165.
  // Nothing is checked here, so callers keep within the grid.
  CHAR_INFO& at(int row, int column) { return cells[static_cast<std::size_t>(row) * width + column]; }
  // Puts the block at the grid's top left, cut at the grid's edges.
  void put(const CellBlock& block) {
    for (int row = 0; row < std::min(block.height, height); ++row) {
      for (int column = 0; column < std::min(block.width, width); ++column) {
        // The block is indexed by its own width, not the grid's: with a block 100 wide in a grid
        // of 80, row 1 starts at cell 100 of the block but cell 80 of the grid.
        const ConsoleCell& cell = block.cells[static_cast<std::size_t>(row) * block.width + column];
        at(row, column).Char.UnicodeChar = wideOf(cell.character);
        at(row, column).Attributes = cell.attribute;
      }
    }
  }
  FailureCode writeTo(HANDLE output, SHORT top, SHORT left) {
    // The rectangle's edges are inclusive: top 5 and height 3 cover rows 5 to 7.
    SMALL_RECT region{left, top, static_cast<SHORT>(left + width - 1), static_cast<SHORT>(top + height - 1)};
    const COORD size{static_cast<SHORT>(width), static_cast<SHORT>(height)};
    if (!::WriteConsoleOutputW(output, cells.data(), size, COORD{0, 0}, &region)) return lastFailure();
    return FailureCode::kNone;
  }

  int width;
  int height;
  std::vector<CHAR_INFO> cells;
};

class Win32CellConsole final : public CellConsole {
 public:
  // The handle is borrowed and is not closed here.
  explicit Win32CellConsole(HANDLE output) : output_(output) {}

  TerminalSize windowSize() override { return consoleWindowSize(output_); }

  FailureCode showBelowText(const CellBlock& block) override {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(output_, &info)) return lastFailure();
    // The block's lines, made as text written there makes them: from the
    // start of a line, the console scrolling up where it must.
    std::wstring lineEnds = info.dwCursorPosition.X != 0 ? L"\r\n" : L"";
    // The first row uses the line the cursor is on, so a block of 3 rows needs only two more line
    // ends.
    for (int row = 1; row < block.height; ++row) lineEnds += L"\r\n";
    DWORD written = 0;
    if (!lineEnds.empty() &&
        !::WriteConsoleW(output_, lineEnds.data(), static_cast<DWORD>(lineEnds.size()), &written, nullptr)) {
      return lastFailure();
    }
    // The line ends moved the cursor and may have scrolled the buffer, so the position is read
    // again.
    if (!::GetConsoleScreenBufferInfo(output_, &info)) return lastFailure();
    // The cursor is now on the block's last row: at row 24 with height 3, the top is 22. A block
    // taller than the rows above starts at 0.
    const SHORT top = static_cast<SHORT>(std::max(0, info.dwCursorPosition.Y - (block.height - 1)));
    CellGrid grid(block.width, block.height, info.wAttributes);
    grid.put(block);
    if (const FailureCode failure = grid.writeTo(output_, top, 0); failure != FailureCode::kNone) return failure;
    ::SetConsoleCursorPosition(output_, COORD{static_cast<SHORT>(block.cursorColumn),
                                               static_cast<SHORT>(top + block.cursorRow)});
    return FailureCode::kNone;
  }

  // Repaints the whole visible window without scrolling: the block at the top, the lines under it,
  // blanks elsewhere.
  FailureCode showInWindow(const CellBlock& block, const std::vector<std::string>& linesBelow) override {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(output_, &info)) return lastFailure();
    const SMALL_RECT window = info.srWindow;
    CellGrid grid(window.Right - window.Left + 1, window.Bottom - window.Top + 1, info.wAttributes);
    grid.put(block);
    // Lines that do not fit are dropped: a window of 25 rows under a block of 23 shows two.
    for (std::size_t i = 0; i < linesBelow.size() && block.height + static_cast<int>(i) < grid.height; ++i) {
      const std::wstring line = wideOfUtf8(linesBelow[i]);
      const int row = block.height + static_cast<int>(i);
      for (int column = 0; column < std::min(static_cast<int>(line.size()), grid.width); ++column) {
        // Only the character is set, so the line keeps the console's current text colours.
        grid.at(row, column).Char.UnicodeChar = line[static_cast<std::size_t>(column)];
      }
    }
    if (const FailureCode failure = grid.writeTo(output_, window.Top, window.Left); failure != FailureCode::kNone) {
      return failure;
    }
    ::SetConsoleCursorPosition(output_, COORD{static_cast<SHORT>(window.Left + block.cursorColumn),
                                               static_cast<SHORT>(window.Top + block.cursorRow)});
    return FailureCode::kNone;
  }

  // The row counts from the top of the window as it stands now, not from the top of the buffer.
  void placeCursor(int row) override {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(output_, &info)) return;
    ::SetConsoleCursorPosition(output_, COORD{info.srWindow.Left, static_cast<SHORT>(info.srWindow.Top + row)});
  }

 private:
  HANDLE output_;
};

}  // namespace

std::unique_ptr<CellConsole> makeWin32CellConsole() {
  const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  // The buffer query fails for a file or a pipe, so redirected output gives no cell console and
  // callers must expect null.
  if (output == INVALID_HANDLE_VALUE || output == nullptr || !::GetConsoleScreenBufferInfo(output, &info)) {
    return nullptr;
  }
  return std::make_unique<Win32CellConsole>(output);
}

}  // namespace tolva
