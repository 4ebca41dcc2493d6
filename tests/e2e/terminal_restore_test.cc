// A run killed while it holds the terminal in raw mode (at the prompt, during
// the pause and the key wait) gives the terminal back with the very settings
// it found, and dies of the signal it was sent.
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>

#include <cstring>
#include <optional>
#include <thread>

#include "tests/e2e/e2e_support.h"
#include "tests/support/process.h"
#include "tests/support/shell_job.h"
#include "tests/support/terminal_settings.h"
#include "tests/support/temp_dir.h"

namespace tolva::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kKeyWait = "Hit any key to return to system";

void expectKilledBy(PtySession& session, int signal) {
  EXPECT_EQ(session.wait(), -1) << session.seen();
  EXPECT_EQ(session.signal(), signal);
}

class TerminalRestore : public ::testing::TestWithParam<int> {
 protected:
  TempDir dir_;
  termios initial_ = unusualSettings();
};

TEST_P(TerminalRestore, KilledAtThePrompt) {
  PtySession session(dir_.path(), {}, &initial_);
  ASSERT_TRUE(session.waitFor(std::string(kPromptText)));
  ASSERT_TRUE(session.waitUntilReadingKeys());
  ASSERT_EQ(settingsOf(session).c_lflag & ICANON, 0u);
  session.kill(GetParam());
  expectKilledBy(session, GetParam());
  expectSameSettings(settingsOf(session), initial_);
}

TEST_P(TerminalRestore, KilledWhileANameIsTyped) {
  PtySession session(dir_.path(), {}, &initial_);
  ASSERT_TRUE(session.waitFor(std::string(kPromptText)));
  ASSERT_TRUE(session.waitUntilReadingKeys());
  session.type("half a na");
  ASSERT_TRUE(session.waitFor("half a na"));
  session.kill(GetParam());
  expectKilledBy(session, GetParam());
  expectSameSettings(settingsOf(session), initial_);
}

TEST_P(TerminalRestore, KilledDuringThePauseBeforeTheKeyWait) {
  // A run the test cannot stop inside the pause (the test itself was held
  // up for longer than the pause) is started again.
  std::optional<PtySession> session;
  for (int run = 0; run < 10 && !session; ++run) {
    session.emplace(dir_.path(), std::vector<std::string>{"a", "b"}, &initial_);
    ASSERT_TRUE(session->waitFor(std::string(kKeyWait)));
    if (!session->stopInThePause()) session.reset();
  }
  ASSERT_TRUE(session) << "no run was ever stopped inside the pause";
  ASSERT_EQ(settingsOf(*session).c_lflag & ICANON, 0u);
  // The signal waits while the program is stopped, and comes first when it
  // goes on.
  session->kill(GetParam());
  session->resume();
  expectKilledBy(*session, GetParam());
  expectSameSettings(settingsOf(*session), initial_);
}

TEST_P(TerminalRestore, KilledWhileWaitingForAKey) {
  PtySession session(dir_.path(), {"a", "b"}, &initial_);
  ASSERT_TRUE(session.waitFor(std::string(kKeyWait)));
  ASSERT_TRUE(session.waitUntilReadingKeys());
  ASSERT_EQ(settingsOf(session).c_lflag & ICANON, 0u);
  session.kill(GetParam());
  expectKilledBy(session, GetParam());
  expectSameSettings(settingsOf(session), initial_);
}

// Killed at any moment from the start on: before the terminal is touched,
// while it changes, while it is raw.
TEST_P(TerminalRestore, KilledAtStaggeredMoments) {
  for (const auto delay : {0ms, 1ms, 2ms, 3ms, 5ms, 8ms, 13ms, 21ms, 34ms}) {
    SCOPED_TRACE(delay.count());
    PtySession session(dir_.path(), {}, &initial_);
    std::this_thread::sleep_for(delay);
    session.kill(GetParam());
    session.wait();
    expectSameSettings(settingsOf(session), initial_);
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalRestore, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return std::string(param.param == SIGTERM ? "Term" : "Hangup");
                         });

// A run that ends normally after the prompt, and one that ends after the key
// wait, leave the settings they found too.
TEST(TerminalRestoreAtTheEnd, PromptAndKeyWaitLeaveTheSettingsTheyFound) {
  TempDir dir;
  const termios initial = unusualSettings();
  {
    PtySession session(dir.path(), {}, &initial);
    ASSERT_TRUE(session.waitFor(std::string(kPromptText)));
    session.type("nul\r");
    EXPECT_EQ(session.wait(), 0);
    expectSameSettings(settingsOf(session), initial);
  }
  {
    PtySession session(dir.path(), {"a", "b"}, &initial);
    ASSERT_TRUE(session.waitFor(std::string(kKeyWait)));
    ASSERT_TRUE(session.waitUntilReadingKeys());
    session.type("k");
    EXPECT_EQ(session.wait(), 1);
    expectSameSettings(settingsOf(session), initial);
  }
}


// Stopped from the job control at the prompt: the terminal has its own
// settings while the job is stopped, raw mode again once it is continued,
// and the prompt still works.
TEST(TerminalRestoreJobControl, StoppedAtThePromptAndContinued) {
  TempDir dir;
  const termios initial = unusualSettings();
  ShellJob shell(dir.path(), initial);
  ASSERT_GT(shell.job(), 0);
  ASSERT_TRUE(shell.waitFor(std::string(kPromptText)));
  ASSERT_TRUE(shell.waitUntilReadingKeys());
  ASSERT_EQ(shell.settings().c_lflag & ICANON, 0u) << "raw mode never started";
  ::kill(shell.job(), SIGTSTP);
  ASSERT_TRUE(shell.waitForState('T'));
  expectSameSettings(shell.settings(), initial);
  // The job runs from the moment the signal is sent; blocked reading keys
  // again, it has gone through the whole of its continuation.
  ::kill(shell.job(), SIGCONT);
  ASSERT_TRUE(shell.waitUntilReadingKeys());
  EXPECT_EQ(shell.settings().c_lflag & ICANON, 0u) << "raw mode not taken up again";
  ::write(shell.master(), "nul\r", 4);
  EXPECT_EQ(shell.wait(), 0);
  expectSameSettings(shell.settings(), initial);
}

}  // namespace
}  // namespace tolva::testing
