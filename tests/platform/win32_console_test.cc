// The Windows console host on a real console: keys are put into the
// console's input buffer as a keyboard would put them there, and what the
// console then shows and how its mode stands afterwards are read back. Runs
// only with a console (ctest runs it on a terminal under script, where Wine
// gives the program one).
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32_host.h"
#include "tests/support/console_keys.h"

namespace tolva {
namespace {

using testing::ConsoleKey;
using testing::consoleInput;
using testing::consoleInputMode;
using testing::pressKeys;

HANDLE output() { return ::GetStdHandle(STD_OUTPUT_HANDLE); }

ConsoleKey text(char c) { return {static_cast<WORD>(::VkKeyScanA(c) & 0xff), static_cast<wchar_t>(c)}; }
const ConsoleKey kEnter{VK_RETURN, L'\r'};
const ConsoleKey kBackspace{VK_BACK, 8};
const ConsoleKey kLeft{VK_LEFT, 0};
const ConsoleKey kF1{VK_F1, 0};
const ConsoleKey kDelete{VK_DELETE, 0};
const ConsoleKey kShift{VK_SHIFT, 0};
const ConsoleKey kCtrlC{'C', 3};
const ConsoleKey kCtrlZ{'Z', 26};

DWORD waitingEvents() {
  DWORD count = 0;
  ::GetNumberOfConsoleInputEvents(consoleInput(), &count);
  return count;
}

// The text of the console's line row, blanks at its end dropped.
std::string screenLine(SHORT row) {
  std::string text(200, ' ');
  DWORD got = 0;
  ::ReadConsoleOutputCharacterA(output(), text.data(), static_cast<DWORD>(text.size()), COORD{0, row}, &got);
  text.resize(got);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

SHORT cursorRow() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ::GetConsoleScreenBufferInfo(output(), &info);
  return info.dwCursorPosition.Y;
}

class Win32ConsoleTest : public ::testing::Test {
 protected:
  // Reads a line while keys are typed: the keys go in once the console is
  // in the mode the line editor reads keys in, as a user types at the
  // prompt (keys typed before are the console's own to handle).
  LineRead typedLine(const std::vector<ConsoleKey>& keys, std::size_t maxBytes = 255) {
    std::thread typist([&] {
      while (consoleInputMode() == modeBefore_) ::Sleep(1);
      pressKeys(keys);
    });
    const LineRead line = console_->readLine(maxBytes);
    typist.join();
    return line;
  }

  void SetUp() override {
    ASSERT_TRUE(console_->inputIsConsole()) << "needs a console on standard input";
    ASSERT_TRUE(console_->outputIsConsole()) << "needs a console on standard output";
    ::FlushConsoleInputBuffer(consoleInput());
    modeBefore_ = consoleInputMode();
  }
  void TearDown() override { EXPECT_EQ(consoleInputMode(), modeBefore_) << "console mode not put back"; }

  std::unique_ptr<Console> console_ = makeWin32Console();
  DWORD modeBefore_ = 0;
};

TEST_F(Win32ConsoleTest, EditsALineFromTheKeyboard) {
  console_->write("\n");
  const SHORT row = cursorRow();
  const LineRead line = typedLine({text('d'), text('e'), text('x'), kBackspace, kBackspace, kLeft, kF1, kDelete,
                                   text('m'), text('o'), kEnter});
  EXPECT_EQ(line.status, LineRead::Status::kLine);
  EXPECT_EQ(line.text, "dmo");
  EXPECT_EQ(screenLine(row), "dmo");
  EXPECT_EQ(cursorRow(), row + 1);
}

TEST_F(Win32ConsoleTest, KeysPastTheLimitAreRefused) {
  EXPECT_EQ(typedLine({text('a'), text('b'), text('c'), text('d'), kEnter}, 3).text, "abc");
}

TEST_F(Win32ConsoleTest, CtrlCBreaksAndDiscardsWhatWasTyped) {
  EXPECT_EQ(typedLine({text('a'), kCtrlC, text('z'), kEnter}).status, LineRead::Status::kBreak);
  EXPECT_EQ(waitingEvents(), 0u);
}

TEST_F(Win32ConsoleTest, CtrlZOnAnEmptyLineEndsTheInput) {
  EXPECT_EQ(typedLine({text('a'), kCtrlZ, kEnter}).text, "a");
  EXPECT_EQ(typedLine({kCtrlZ}).status, LineRead::Status::kEnd);
}

// Ctrl-Break reaches a program only as a control event, and so does Ctrl-C
// where the console sends it as one; both take the same way through the
// console's control handler. Wine delivers a generated Ctrl-C event but not
// a generated Ctrl-Break, so the Ctrl-C event stands for both here.
TEST_F(Win32ConsoleTest, ABreakEventAtThePromptIsABreak) {
  std::atomic<bool> done{false};
  std::thread breaker([&] {
    while (consoleInputMode() == modeBefore_) ::Sleep(1);
    ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    // Should the event never arrive, Enter ends the line and the test fails.
    for (int polls = 0; !done && polls < 5000; ++polls) ::Sleep(1);
    if (!done) pressKeys({kEnter});
  });
  const LineRead line = console_->readLine(255);
  done = true;
  breaker.join();
  EXPECT_EQ(line.status, LineRead::Status::kBreak);
}

TEST_F(Win32ConsoleTest, TheKeyWaitEndsWithAKeyPressedAfterItStarted) {
  console_->pause();
  pressKeys({text('x')});
  std::atomic<bool> done{false};
  // Keys waiting when the wait starts are discarded; a Shift alone is no key.
  std::thread typist([&] {
    while (!done) {
      if (waitingEvents() == 0) pressKeys({kShift, text('k')});
      ::Sleep(1);
    }
  });
  console_->waitForKey();
  done = true;
  typist.join();
  ::FlushConsoleInputBuffer(consoleInput());
}

TEST_F(Win32ConsoleTest, ColoursAreTheConsolesOwn) {
  CONSOLE_SCREEN_BUFFER_INFO before{};
  ::GetConsoleScreenBufferInfo(output(), &before);
  EXPECT_EQ(console_->setColours(14, 0, 0), FailureCode::kNone);
  CONSOLE_SCREEN_BUFFER_INFO after{};
  ::GetConsoleScreenBufferInfo(output(), &after);
  EXPECT_EQ(after.wAttributes & 0xff, 14);
  ::SetConsoleTextAttribute(output(), before.wAttributes);
}

// Standard error goes to the console as standard output does: UTF-8 text,
// such as a warning's quoted non-ASCII text, reads right.
TEST_F(Win32ConsoleTest, StandardErrorShowsUtf8TextAsStandardOutputDoes) {
  console_->write("\n");
  const SHORT row = cursorRow();
  std::fputs("\"Men\xc3\xbc\" \xe2\x95\x94\n", stderr);
  std::fflush(stderr);
  std::wstring text(9, L' ');
  DWORD got = 0;
  ::ReadConsoleOutputCharacterW(output(), text.data(), static_cast<DWORD>(text.size()), COORD{0, row}, &got);
  EXPECT_EQ(text, L"\"Men\u00fc\" \u2554 ");
}

}  // namespace
}  // namespace tolva
