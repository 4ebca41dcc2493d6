// The Windows console's keys read raw, on a real console: key events put
// into the console's input as a keyboard puts them there come out as the
// bytes a terminal sends, and the console's modes and code page are put
// back when the keyboard goes and on the ways out that end the program.
// Runs only with a console (ctest runs it on a terminal under script).
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "platform/win32_console_state.h"
#include "platform/win32_host.h"
#include "tests/support/console_keys.h"

namespace tolva {
namespace {

using testing::consoleInput;
using testing::consoleInputMode;
using testing::pressKeys;

class Win32RawKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::FlushConsoleInputBuffer(consoleInput());
    // Whatever an earlier test left switched comes back first.
    onConsoleControl(CTRL_CLOSE_EVENT);
    modeBefore_ = consoleInputMode();
    codePageBefore_ = ::GetConsoleOutputCP();
  }
  void TearDown() override { ::FlushConsoleInputBuffer(consoleInput()); }

  DWORD modeBefore_ = 0;
  UINT codePageBefore_ = 0;
};

TEST_F(Win32RawKeyboardTest, ReadsEachKeyEventAsTheBytesOfOneKey) {
  {
    const std::unique_ptr<RawKeyboard> keyboard = makeWin32RawKeyboard();
    ASSERT_TRUE(keyboard);
    const DWORD raw = consoleInputMode();
    EXPECT_EQ(raw & (ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT), 0u);
    EXPECT_NE(raw & ENABLE_WINDOW_INPUT, 0u);

    pressKeys({{VK_F1, 0}, {VK_SHIFT, 0, SHIFT_PRESSED}, {'A', L'A', SHIFT_PRESSED}, {VK_ESCAPE, 27},
           {'X', L'x', 0, 3}, {VK_SPACE, L' ', LEFT_CTRL_PRESSED}});
    using namespace std::string_literals;
    for (const std::string& want : {"\x1b[11~"s, "A"s, "\x1b"s, "x"s, "x"s, "x"s, "\0"s}) {
      const std::optional<std::string> got = keyboard->read();
      ASSERT_TRUE(got);
      EXPECT_EQ(*got, want);
      EXPECT_FALSE(keyboard->moreOfTheKeyComes()) << "a key event is a whole key";
    }
    const TerminalSize size = keyboard->size();
    EXPECT_GT(size.rows, 0);
    EXPECT_GT(size.columns, 0);
  }
  EXPECT_EQ(consoleInputMode(), modeBefore_) << "console mode not put back";
}

// The live preview then draws its screen again, at the window's new size.
TEST_F(Win32RawKeyboardTest, AChangeOfTheBufferSizeReadsAsNothing) {
  const std::unique_ptr<RawKeyboard> keyboard = makeWin32RawKeyboard();
  ASSERT_TRUE(keyboard);
  INPUT_RECORD record{};
  record.EventType = WINDOW_BUFFER_SIZE_EVENT;
  record.Event.WindowBufferSizeEvent.dwSize = COORD{100, 40};
  DWORD written = 0;
  ASSERT_TRUE(::WriteConsoleInputW(consoleInput(), &record, 1, &written));
  const std::optional<std::string> got = keyboard->read();
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, "");
}

TEST_F(Win32RawKeyboardTest, ACtrlCEventIsTheKeyCtrlC) {
  const std::unique_ptr<RawKeyboard> keyboard = makeWin32RawKeyboard();
  ASSERT_TRUE(keyboard);
  ASSERT_TRUE(::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
  const std::optional<std::string> got = keyboard->read();
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, "\x03");
}

TEST_F(Win32RawKeyboardTest, CtrlBreakAndAClosedWindowEndTheProgramWithTheConsolePutBack) {
  // Wine delivers no generated Ctrl-Break, so the handler is called as the
  // console calls it; FALSE lets the system end the program.
  for (const DWORD event : {DWORD{CTRL_BREAK_EVENT}, DWORD{CTRL_CLOSE_EVENT}}) {
    SCOPED_TRACE(event);
    useUtf8OutputCodePage();
    EXPECT_EQ(::GetConsoleOutputCP(), UINT{CP_UTF8});
    const std::unique_ptr<RawKeyboard> keyboard = makeWin32RawKeyboard();
    ASSERT_TRUE(keyboard);
    EXPECT_FALSE(onConsoleControl(event));
    EXPECT_EQ(consoleInputMode(), modeBefore_) << "console mode not put back";
    EXPECT_EQ(::GetConsoleOutputCP(), codePageBefore_) << "code page not put back";
  }
}

}  // namespace
}  // namespace tolva
