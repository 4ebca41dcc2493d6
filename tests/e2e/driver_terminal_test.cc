// The program on a pseudo-terminal: colours, the line editor, Ctrl-C and
// the key wait.
#include <gtest/gtest.h>
#include <termios.h>

#include <optional>

#include "tests/e2e/e2e_support.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace tolva::testing {
namespace {

constexpr std::string_view kKeyWait = "Hit any key to return to system";

// The terminal is back in its ordinary line mode.
void expectCookedTerminal(const PtySession& session) {
  termios settings{};
  ASSERT_EQ(::tcgetattr(session.master(), &settings), 0);
  EXPECT_TRUE(settings.c_lflag & ICANON);
  EXPECT_TRUE(settings.c_lflag & ECHO);
  EXPECT_TRUE(settings.c_lflag & ISIG);
}

// Presses a key once the program waits for it, which ends the wait.
void pressAKeyInTheKeyWait(PtySession& session) {
  ASSERT_TRUE(session.waitUntilReadingKeys()) << "a key pressed before the key wait ended it";
  session.type("y");
}

TEST(DriverTerminal, ColoursTheConsoleAndEchoesTheLine) {
  TempDir dir;
  PtySession session(dir.path(), {});
  ASSERT_TRUE(session.waitFor(std::string(kPromptText)));
  EXPECT_EQ(session.seen().find("\x1b[93;40mTolva Version 1.0\r\n"), 0u) << session.seen();
  // Backspace, DEL and an arrow key edit the line; Enter ends it.
  ASSERT_TRUE(session.waitUntilReadingKeys());
  session.type("nothinx\bg\r");
  ASSERT_TRUE(session.waitFor("nothinx\b \bg\r\n" + std::string(kPromptText)));
  ASSERT_TRUE(session.waitUntilReadingKeys());
  session.type("nuq\x7f\x1b[Dl\r");
  EXPECT_EQ(session.wait(), 0);
  expectCookedTerminal(session);
}

TEST(DriverTerminal, RefusesBytesPastTheLimitWithABell) {
  TempDir dir;
  PtySession session(dir.path(), {});
  ASSERT_TRUE(session.waitFor(std::string(kPromptText)));
  ASSERT_TRUE(session.waitUntilReadingKeys());
  session.type(std::string(255, 'a'));
  ASSERT_TRUE(session.waitFor(std::string(255, 'a')));
  session.type("bc");
  ASSERT_TRUE(session.waitFor("\a\a"));
  session.type("\r");
  ASSERT_TRUE(session.waitFor(reportText("Bad file name", "1F4A:0274")));
  ASSERT_TRUE(session.waitFor(std::string(kKeyWait)));
  pressAKeyInTheKeyWait(session);
  EXPECT_EQ(session.wait(), 1);
}

TEST(DriverTerminal, CtrlCBreaksThenWaitsForAKey) {
  TempDir dir;
  PtySession session(dir.path(), {});
  ASSERT_TRUE(session.waitFor(std::string(kPromptText)));
  ASSERT_TRUE(session.waitUntilReadingKeys());
  session.type("abc");
  ASSERT_TRUE(session.waitFor("abc"));
  session.type("\x03");
  ASSERT_TRUE(session.waitFor("abc*Break*\r\n" + std::string(kKeyWait)));
  pressAKeyInTheKeyWait(session);
  EXPECT_EQ(session.wait(), 130);
  expectCookedTerminal(session);
  EXPECT_EQ(dir.listing(), "");
}

// A key pressed during the pause is dropped; the first key pressed after the
// pause ends the wait.
TEST(DriverTerminal, RejectionWaitsForAKeyAfterThePause) {
  TempDir dir;
  // A run the test cannot stop inside the pause (the test itself was held
  // up for longer than the pause) is started again.
  std::optional<PtySession> session;
  for (int run = 0; run < 10 && !session; ++run) {
    session.emplace(dir.path(), std::vector<std::string>{"two", "words"});
    ASSERT_TRUE(session->waitFor("\r\nusage: tolva [description-file]\r\n\r\n\r\n" +
                                 reportText("STOP", "1F4A:00A2") + "\r\n\r\n" +
                                 std::string(kKeyWait)));
    if (!session->stopInThePause()) session.reset();
  }
  ASSERT_TRUE(session) << "no run was ever stopped inside the pause";
  session->type("x");
  session->resume();
  pressAKeyInTheKeyWait(*session);
  EXPECT_EQ(session->wait(), 1);
  EXPECT_TRUE(session->seen().ends_with(std::string(kKeyWait) + "\r\n")) << session->seen();
  expectCookedTerminal(*session);
}

TEST(DriverTerminal, CtrlDOnAnEmptyLineIsTheEndOfInput) {
  TempDir dir;
  PtySession session(dir.path(), {});
  ASSERT_TRUE(session.waitFor(std::string(kPromptText)));
  ASSERT_TRUE(session.waitUntilReadingKeys());
  session.type("\x04");
  ASSERT_TRUE(session.waitFor(reportText("Input past end of file", "1F4A:01E8")));
  ASSERT_TRUE(session.waitFor(std::string(kKeyWait)));
  ASSERT_TRUE(session.waitUntilReadingKeys());
  session.type("\r");
  EXPECT_EQ(session.wait(), 1);
}

}  // namespace
}  // namespace tolva::testing
