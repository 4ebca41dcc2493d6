// Screens shown as the Windows console's own cells, on a real console: the
// cells and colours read back from the console's screen buffer, the cursor
// where the screen leaves it, the console's own colours unchanged. Runs only
// with a console (ctest runs it on a terminal under script).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/win32_host.h"

namespace tolva {
namespace {

HANDLE output() { return ::GetStdHandle(STD_OUTPUT_HANDLE); }

CONSOLE_SCREEN_BUFFER_INFO bufferInfo() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ::GetConsoleScreenBufferInfo(output(), &info);
  return info;
}

// The cells of a row of the screen buffer, from column 0.
std::vector<CHAR_INFO> cellsOfRow(SHORT row, SHORT width) {
  std::vector<CHAR_INFO> cells(static_cast<std::size_t>(width));
  SMALL_RECT region{0, row, static_cast<SHORT>(width - 1), row};
  ::ReadConsoleOutputW(output(), cells.data(), COORD{width, 1}, COORD{0, 0}, &region);
  return cells;
}

std::wstring textOf(const std::vector<CHAR_INFO>& cells) {
  std::wstring text;
  for (const CHAR_INFO& cell : cells) text += cell.Char.UnicodeChar;
  return text;
}

// A block of blanks in white on blue with "╔Menü" on its second row and
// the cursor after it.
CellBlock menuBlock(int width, int height) {
  CellBlock block{width, height, std::vector<ConsoleCell>(static_cast<std::size_t>(width) * height, {U' ', 0x17}),
                  1, 5};
  const std::u32string text = U"\u2554Men\u00fc";
  for (std::size_t i = 0; i < text.size(); ++i) block.cells[width + i] = {text[i], 0x1e};
  return block;
}

class Win32CellConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cells_) << "needs a console on standard output";
    before_ = bufferInfo();
  }
  void TearDown() override {
    EXPECT_EQ(bufferInfo().wAttributes, before_.wAttributes) << "the console's colours changed";
  }

  std::unique_ptr<CellConsole> cells_ = makeWin32CellConsole();
  CONSOLE_SCREEN_BUFFER_INFO before_{};
};

TEST_F(Win32CellConsoleTest, AScreenBelowTheTextIsTheConsolesOwnCells) {
  DWORD written = 0;
  ::WriteConsoleW(output(), L"before", 6, &written, nullptr);
  const CellBlock block = menuBlock(20, 4);
  ASSERT_EQ(cells_->showBelowText(block), FailureCode::kNone);
  const CONSOLE_SCREEN_BUFFER_INFO after = bufferInfo();
  EXPECT_EQ(after.dwCursorPosition.X, 5);
  const SHORT top = static_cast<SHORT>(after.dwCursorPosition.Y - 1);
  EXPECT_EQ(textOf(cellsOfRow(static_cast<SHORT>(top - 1), 6)), L"before") << "the block starts on a line of its own";
  const std::vector<CHAR_INFO> row = cellsOfRow(static_cast<SHORT>(top + 1), 20);
  EXPECT_EQ(textOf(row), L"\u2554Men\u00fc               ");
  EXPECT_EQ(row[0].Attributes & 0xff, 0x1e);
  EXPECT_EQ(row[19].Attributes & 0xff, 0x17);
  EXPECT_EQ(textOf(cellsOfRow(static_cast<SHORT>(top + 3), 20)), std::wstring(20, L' '));
}

TEST_F(Win32CellConsoleTest, AScreenInTheWindowHasItsLinesBelowAndTheRestBlank) {
  const TerminalSize window = cells_->windowSize();
  ASSERT_GE(window.rows, 5);
  const std::string longLine(static_cast<std::size_t>(window.columns) + 10, 'k');
  ASSERT_EQ(cells_->showInWindow(menuBlock(10, 3), {"Menu c:\\main.btm.", longLine}), FailureCode::kNone);
  const SHORT top = bufferInfo().srWindow.Top;
  const SHORT width = static_cast<SHORT>(window.columns);
  EXPECT_EQ(textOf(cellsOfRow(static_cast<SHORT>(top + 1), width)),
            L"\u2554Men\u00fc" + std::wstring(static_cast<std::size_t>(width) - 5, L' '));
  const std::vector<CHAR_INFO> status = cellsOfRow(static_cast<SHORT>(top + 3), width);
  EXPECT_EQ(textOf(status).substr(0, 18), L"Menu c:\\main.btm. ");
  EXPECT_EQ(status[0].Attributes, before_.wAttributes) << "the status in the console's own colours";
  EXPECT_EQ(textOf(cellsOfRow(static_cast<SHORT>(top + 4), width)), std::wstring(static_cast<std::size_t>(width), L'k'));
  if (window.rows > 5) {
    EXPECT_EQ(textOf(cellsOfRow(static_cast<SHORT>(top + 5), width)), std::wstring(static_cast<std::size_t>(width), L' '));
  }
  EXPECT_EQ(bufferInfo().dwCursorPosition.X, 5);
  EXPECT_EQ(bufferInfo().dwCursorPosition.Y, top + 1);
  cells_->placeCursor(5);
  EXPECT_EQ(bufferInfo().dwCursorPosition.X, 0);
  EXPECT_EQ(bufferInfo().dwCursorPosition.Y, top + 5);
}

}  // namespace
}  // namespace tolva
