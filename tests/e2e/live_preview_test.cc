// tolva-preview --live on a pseudo-terminal: what needs a real terminal
// (raw keys, the window's size and its changes, the terminal's settings
// after leaving, after a kill and around a stop). The menus and the frames
// drawn for each key are tested without a terminal, in
// tests/preview/menu_stack_test.cc and tests/preview/live_preview_test.cc.
// Each step waits for what the program shows.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>

#include <string>

#include "tests/preview/live_menus.h"
#include "tests/support/process.h"
#include "tests/support/shell_job.h"
#include "tests/support/temp_dir.h"
#include "tests/support/terminal_settings.h"

namespace tolva::testing {
namespace {

const std::string kPreview = TOLVA_PREVIEW_BINARY;
// Wide enough that no status line is cut or wrapped.
constexpr PtyWindow kWindow{30, 200};

class LivePreview : public ::testing::Test {
 protected:
  LivePreview() { writeLiveMenus(dir_); }

  // Presses a key once the program waits for one; returns where the output
  // after it starts.
  std::size_t press(PtySession& session, const std::string& bytes) {
    EXPECT_TRUE(session.waitUntilReadingKeys());
    session.readWhatIsThere();
    const std::size_t mark = session.seen().size();
    session.type(bytes);
    return mark;
  }

  TempDir dir_;
};

// Keys come raw, as the terminal sends them: into a sub-menu and back.
TEST_F(LivePreview, TakesKeysRawAndGoesIntoMenus) {
  PtySession session(dir_.path(), {"--live", "main"}, nullptr, kPreview, {}, kWindow);
  ASSERT_TRUE(session.waitFor("c:\\main.btm waits for a key.")) << session.seen();
  ASSERT_TRUE(session.waitFor("Main Menu"));
  std::size_t mark = press(session, "\x1b[A");
  ASSERT_TRUE(session.waitFor("Key Up (@72): 4DOS beeps and draws the menu again.", mark));
  EXPECT_NE(session.seen().find('\a', mark), std::string::npos) << "the beep";
  mark = press(session, "g");
  ASSERT_TRUE(session.waitFor("Key g: 4DOS runs: call games. Into c:\\games.btm (called).", mark))
      << session.seen().substr(mark);
  ASSERT_TRUE(session.waitFor("Games Menu", mark));
  press(session, std::string(1, '\0'));
  EXPECT_EQ(session.wait(), 0) << session.seen();
}

TEST_F(LivePreview, DrawsItsScreenAgainWhenTheWindowChangesSize) {
  PtySession session(dir_.path(), {"--live", "main"}, nullptr, kPreview, {}, kWindow);
  ASSERT_TRUE(session.waitFor("c:\\main.btm waits for a key."));
  ASSERT_TRUE(session.waitUntilReadingKeys());
  session.readWhatIsThere();
  const std::size_t mark = session.seen().size();
  const winsize larger{40, 220, 0, 0};
  ASSERT_EQ(::ioctl(session.master(), TIOCSWINSZ, &larger), 0);
  ASSERT_TRUE(session.waitFor("\x1b[H\x1b[2J", mark)) << "cleared";
  ASSERT_TRUE(session.waitFor("Menu c:\\main.btm. Ctrl-Space leaves the live preview.", mark));
  ASSERT_TRUE(session.waitFor("Main Menu", mark));
  press(session, std::string(1, '\0'));
  EXPECT_EQ(session.wait(), 0);
}

TEST_F(LivePreview, LeavingPutsTheTerminalsSettingsBack) {
  const termios initial = unusualSettings();
  PtySession session(dir_.path(), {"--live", "main"}, &initial, kPreview, {}, kWindow);
  ASSERT_TRUE(session.waitFor("c:\\main.btm waits for a key."));
  press(session, std::string(1, '\0'));
  EXPECT_EQ(session.wait(), 0);
  expectSameSettings(settingsOf(session), initial);
}

class LivePreviewKilled : public LivePreview, public ::testing::WithParamInterface<int> {};

TEST_P(LivePreviewKilled, PutsTheTerminalsSettingsBack) {
  const termios initial = unusualSettings();
  PtySession session(dir_.path(), {"--live", "main"}, &initial, kPreview, {}, kWindow);
  ASSERT_TRUE(session.waitFor("c:\\main.btm waits for a key."));
  ASSERT_TRUE(session.waitUntilReadingKeys());
  ASSERT_EQ(settingsOf(session).c_lflag & ICANON, 0u) << "raw while it waits";
  session.kill(GetParam());
  EXPECT_EQ(session.wait(), -1);
  EXPECT_EQ(session.signal(), GetParam());
  expectSameSettings(settingsOf(session), initial);
}

INSTANTIATE_TEST_SUITE_P(Signals, LivePreviewKilled, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return std::string(param.param == SIGTERM ? "Term" : "Hangup");
                         });

// Stopped by job control, the terminal is the shell's as it was; continued,
// raw again, with the screen drawn again.
TEST_F(LivePreview, StoppedAndContinuedAsAShellsJob) {
  const termios initial = unusualSettings();
  ShellJob shell(dir_.path(), initial, kPreview, {"--live", "main"}, kWindow);
  ASSERT_GT(shell.job(), 0);
  ASSERT_TRUE(shell.waitFor("c:\\main.btm waits for a key."));
  // The screen follows the status; what comes of it later holds no title.
  ASSERT_TRUE(shell.waitFor("Main Menu"));
  ASSERT_TRUE(shell.waitUntilReadingKeys());
  ::kill(shell.job(), SIGTSTP);
  ASSERT_TRUE(shell.waitForState('T'));
  expectSameSettings(shell.settings(), initial);
  const std::size_t mark = shell.seen().size();
  ::kill(shell.job(), SIGCONT);
  ASSERT_TRUE(shell.waitFor("Main Menu", mark)) << "the screen drawn again";
  ASSERT_TRUE(shell.waitUntilReadingKeys());
  EXPECT_EQ(shell.settings().c_lflag & ICANON, 0u) << "raw mode not taken up again";
  ASSERT_EQ(::write(shell.master(), "x", 1), 1);
  ASSERT_TRUE(shell.waitFor("Key x: 4DOS beeps", mark));
  const char leave = '\0';
  ASSERT_EQ(::write(shell.master(), &leave, 1), 1);
  EXPECT_EQ(shell.wait(), 0);
  expectSameSettings(shell.settings(), initial);
}

TEST_F(LivePreview, RefusesWithoutATerminalOrOnOneTooSmall) {
  const Finished piped = runPipedProgram(kPreview, dir_.path(), {"--live", "main"});
  EXPECT_EQ(piped.exitStatus, 1);
  EXPECT_EQ(piped.out, "");
  EXPECT_EQ(piped.err, "tolva-preview: --live needs a terminal: standard input and standard output must both be one\n");

  PtySession small(dir_.path(), {"--live", "main"}, nullptr, kPreview, {}, PtyWindow{24, 80});
  EXPECT_EQ(small.wait(), 1);
  EXPECT_TRUE(small.shows("needs a terminal of at least 80 columns and 27 rows")) << small.seen();
}

}  // namespace
}  // namespace tolva::testing
