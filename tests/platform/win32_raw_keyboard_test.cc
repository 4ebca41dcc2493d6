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

namespace tolva {
namespace {

HANDLE input() { return ::GetStdHandle(STD_INPUT_HANDLE); }

DWORD inputMode() {
  DWORD mode = 0;
  ::GetConsoleMode(input(), &mode);
  return mode;
}

struct Key {
  WORD virtualKey;
  wchar_t character;
  DWORD modifiers = 0;
  WORD repeats = 1;
};

// Each key pressed and let go, in one write.
void press(const std::vector<Key>& keys) {
  std::vector<INPUT_RECORD> records;
  for (const Key& key : keys) {
    for (const BOOL down : {TRUE, FALSE}) {
      INPUT_RECORD record{};
      record.EventType = KEY_EVENT;
      record.Event.KeyEvent.bKeyDown = down;
      record.Event.KeyEvent.wRepeatCount = key.repeats;
      record.Event.KeyEvent.wVirtualKeyCode = key.virtualKey;
      record.Event.KeyEvent.uChar.UnicodeChar = key.character;
      record.Event.KeyEvent.dwControlKeyState = key.modifiers;
      records.push_back(record);
    }
  }
  DWORD written = 0;
  ASSERT_TRUE(::WriteConsoleInputW(input(), records.data(), static_cast<DWORD>(records.size()), &written));
  ASSERT_EQ(written, records.size());
}

class Win32RawKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::FlushConsoleInputBuffer(input());
    // Whatever an earlier test left switched comes back first.
    onConsoleControl(CTRL_CLOSE_EVENT);
    modeBefore_ = inputMode();
    codePageBefore_ = ::GetConsoleOutputCP();
  }
  void TearDown() override { ::FlushConsoleInputBuffer(input()); }

  DWORD modeBefore_ = 0;
  UINT codePageBefore_ = 0;
};

TEST_F(Win32RawKeyboardTest, ReadsEachKeyEventAsTheBytesOfOneKey) {
  {
    const std::unique_ptr<RawKeyboard> keyboard = makeWin32RawKeyboard();
    ASSERT_TRUE(keyboard);
    const DWORD raw = inputMode();
    EXPECT_EQ(raw & (ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT), 0u);
    EXPECT_NE(raw & ENABLE_WINDOW_INPUT, 0u);

    press({{VK_F1, 0}, {VK_SHIFT, 0, SHIFT_PRESSED}, {'A', L'A', SHIFT_PRESSED}, {VK_ESCAPE, 27},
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
  EXPECT_EQ(inputMode(), modeBefore_) << "console mode not put back";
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
    EXPECT_EQ(inputMode(), modeBefore_) << "console mode not put back";
    EXPECT_EQ(::GetConsoleOutputCP(), codePageBefore_) << "code page not put back";
  }
}

}  // namespace
}  // namespace tolva
