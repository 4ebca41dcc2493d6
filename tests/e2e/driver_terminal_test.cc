// The program on a pseudo-terminal: colours, the line editor, Ctrl-C and
// the key wait.
#include <gtest/gtest.h>
#include <termios.h>

#include <thread>

#include "tests/e2e/e2e_support.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace tolva::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kKeyWait = "Hit any key to return to system";

// The terminal is back in its ordinary line mode.
void expectCookedTerminal(const PtySession& session) {
  termios settings{};
  ASSERT_EQ(::tcgetattr(session.master(), &settings), 0);
  EXPECT_TRUE(settings.c_lflag & ICANON);
  EXPECT_TRUE(settings.c_lflag & ECHO);
  EXPECT_TRUE(settings.c_lflag & ISIG);
}

// Presses a key during the pause, which must not end the wait, then one
// after it, which must.
void pressKeysAroundThePause(PtySession& session) {
  session.type("x");
  std::this_thread::sleep_for(700ms);
  EXPECT_TRUE(session.running()) << "a key pressed during the pause ended the wait";
  session.type("y");
}

TEST(DriverTerminal, ColoursTheConsoleAndEchoesTheLine) {
  TempDir dir;
  PtySession session(dir.path(), {});
  ASSERT_TRUE(session.waitFor(std::string(kPromptText)));
  EXPECT_EQ(session.seen().find("\x1b[93;40mTolva Version 1.0\r\n"), 0u) << session.seen();
  // Backspace, DEL and an arrow key edit the line; Enter ends it.
  session.type("nothinx\bg\r");
  ASSERT_TRUE(session.waitFor("nothinx\b \bg\r\n" + std::string(kPromptText)));
  session.type("nuq\x7f\x1b[Dl\r");
  EXPECT_EQ(session.wait(), 0);
  expectCookedTerminal(session);
}

TEST(DriverTerminal, RefusesBytesPastTheLimitWithABell) {
  TempDir dir;
  PtySession session(dir.path(), {});
  ASSERT_TRUE(session.waitFor(std::string(kPromptText)));
  session.type(std::string(255, 'a'));
  ASSERT_TRUE(session.waitFor(std::string(255, 'a')));
  session.type("bc");
  ASSERT_TRUE(session.waitFor("\a\a"));
  session.type("\r");
  ASSERT_TRUE(session.waitFor(reportText("Bad file name", "1F4A:0274")));
  ASSERT_TRUE(session.waitFor(std::string(kKeyWait)));
  std::this_thread::sleep_for(400ms);
  session.type("k");
  EXPECT_EQ(session.wait(), 1);
}

TEST(DriverTerminal, CtrlCBreaksThenWaitsForAKey) {
  TempDir dir;
  PtySession session(dir.path(), {});
  ASSERT_TRUE(session.waitFor(std::string(kPromptText)));
  session.type("abc");
  ASSERT_TRUE(session.waitFor("abc"));
  session.type("\x03");
  ASSERT_TRUE(session.waitFor("abc*Break*\r\n" + std::string(kKeyWait)));
  pressKeysAroundThePause(session);
  EXPECT_EQ(session.wait(), 130);
  expectCookedTerminal(session);
  EXPECT_EQ(dir.listing(), "");
}

TEST(DriverTerminal, RejectionWaitsForAKeyAfterThePause) {
  TempDir dir;
  PtySession session(dir.path(), {"two", "words"});
  ASSERT_TRUE(session.waitFor("\r\nusage: tolva [description-file]\r\n\r\n\r\n" +
                              reportText("STOP", "1F4A:00A2") + "\r\n\r\n" + std::string(kKeyWait)));
  pressKeysAroundThePause(session);
  EXPECT_EQ(session.wait(), 1);
  EXPECT_TRUE(session.seen().ends_with(std::string(kKeyWait) + "\r\n")) << session.seen();
  expectCookedTerminal(session);
}

TEST(DriverTerminal, CtrlDOnAnEmptyLineIsTheEndOfInput) {
  TempDir dir;
  PtySession session(dir.path(), {});
  ASSERT_TRUE(session.waitFor(std::string(kPromptText)));
  session.type("\x04");
  ASSERT_TRUE(session.waitFor(reportText("Input past end of file", "1F4A:01E8")));
  ASSERT_TRUE(session.waitFor(std::string(kKeyWait)));
  std::this_thread::sleep_for(400ms);
  session.type("\r");
  EXPECT_EQ(session.wait(), 1);
}

}  // namespace
}  // namespace tolva::testing
