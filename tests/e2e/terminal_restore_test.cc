// A run killed while it holds the terminal in raw mode (at the prompt, during
// the pause and the key wait) gives the terminal back with the very settings
// it found, and dies of the signal it was sent.
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "tests/e2e/e2e_support.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace tolva::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kKeyWait = "Hit any key to return to system";

// A fresh terminal's settings with a few of them changed, so that putting
// back some standard settings in place of the saved ones shows.
termios unusualSettings() {
  int master = -1;
  int slave = -1;
  termios settings{};
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
    ::tcgetattr(slave, &settings);
    ::close(master);
    ::close(slave);
  }
  settings.c_iflag |= IXANY;
  settings.c_lflag &= static_cast<tcflag_t>(~ECHOCTL);
  settings.c_cc[VKILL] = 0x0b;
  settings.c_cc[VMIN] = 3;
  settings.c_cc[VTIME] = 7;
  return settings;
}

termios settingsOf(const PtySession& session) {
  termios settings{};
  EXPECT_EQ(::tcgetattr(session.master(), &settings), 0);
  return settings;
}

void expectSameSettings(const termios& actual, const termios& expected) {
  EXPECT_EQ(actual.c_iflag, expected.c_iflag);
  EXPECT_EQ(actual.c_oflag, expected.c_oflag);
  EXPECT_EQ(actual.c_cflag, expected.c_cflag);
  EXPECT_EQ(actual.c_lflag, expected.c_lflag);
  for (std::size_t i = 0; i < NCCS; ++i) {
    EXPECT_EQ(actual.c_cc[i], expected.c_cc[i]) << "control character " << i;
  }
}

// Waits until the program has switched the terminal to raw mode.
bool waitForRawMode(const PtySession& session) {
  for (int tries = 0; tries < 500; ++tries) {
    if ((settingsOf(session).c_lflag & ICANON) == 0) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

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
  ASSERT_TRUE(waitForRawMode(session));
  session.kill(GetParam());
  expectKilledBy(session, GetParam());
  expectSameSettings(settingsOf(session), initial_);
}

TEST_P(TerminalRestore, KilledWhileANameIsTyped) {
  PtySession session(dir_.path(), {}, &initial_);
  ASSERT_TRUE(session.waitFor(std::string(kPromptText)));
  session.type("half a na");
  ASSERT_TRUE(session.waitFor("half a na"));
  session.kill(GetParam());
  expectKilledBy(session, GetParam());
  expectSameSettings(settingsOf(session), initial_);
}

TEST_P(TerminalRestore, KilledDuringThePauseBeforeTheKeyWait) {
  PtySession session(dir_.path(), {"a", "b"}, &initial_);
  ASSERT_TRUE(session.waitFor(std::string(kKeyWait)));
  ASSERT_TRUE(waitForRawMode(session));
  session.kill(GetParam());
  expectKilledBy(session, GetParam());
  expectSameSettings(settingsOf(session), initial_);
}

TEST_P(TerminalRestore, KilledWhileWaitingForAKey) {
  PtySession session(dir_.path(), {"a", "b"}, &initial_);
  ASSERT_TRUE(session.waitFor(std::string(kKeyWait)));
  std::this_thread::sleep_for(500ms);  // past the pause: waiting for the key
  ASSERT_TRUE(session.running());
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
    std::this_thread::sleep_for(400ms);
    session.type("k");
    EXPECT_EQ(session.wait(), 1);
    expectSameSettings(settingsOf(session), initial);
  }
}

}  // namespace
}  // namespace tolva::testing
