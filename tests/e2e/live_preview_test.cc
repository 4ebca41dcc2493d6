// tolva-preview --live on a pseudo-terminal: keys pressed as a terminal
// sends them, the screen and the status line read back, menus gone into and
// come back from, and the terminal's settings as they were after leaving and
// after a kill. Each step waits for what the program shows.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>

#include <string>

#include "tests/support/process.h"
#include "tests/support/shell_job.h"
#include "tests/support/temp_dir.h"
#include "tests/support/terminal_settings.h"

namespace tolva::testing {
namespace {

const std::string kPreview = TOLVA_PREVIEW_BINARY;
// Wide enough that no status line is cut or wrapped.
constexpr PtyWindow kWindow{30, 200};

// The main menu: a sub-menu called and then the menu drawn again, called
// alone, started by name, and called after a cd; a program on F1.
constexpr std::string_view kMainMenu =
    "white\r\nblack\r\nyellow\r\nblue\r\nbright white\r\nblue\r\n2\r\nMain Menu\r\n"
    "Games, then back\r\ncall games ^ goto menulabel\r\ng\r\n"
    "Games by call\r\ncall games\r\nc\r\n"
    "Games by name\r\ngames\r\nn\r\n"
    "Tools\r\ncd menus ^ call tools\r\nt\r\n"
    "Missing\r\ncall nowhere\r\nm\r\n"
    "Echo after\r\ncall games ^ echo Back from games\r\ne\r\n"
    "Variable\r\ncall games ^ echo got %who\r\nv\r\n"
    "Quietly\r\necho off ^ call games\r\no\r\n"
    "Help\r\nhelp.exe\r\n@59\r\n"
    "Quit\r\nquit\r\nq\r\n";
constexpr std::string_view kGamesMenu =
    "white\r\nblack\r\nyellow\r\nred\r\nbright white\r\nred\r\n1\r\nGames Menu\r\n"
    "Doom\r\ndoom.exe\r\nd\r\nTools\r\ncd menus ^ tools\r\nt\r\nSet\r\nset who=games ^ quit\r\ns\r\n"
    "Back\r\nquit\r\nb\r\n";
constexpr std::string_view kToolsMenu =
    "white\r\nblack\r\nyellow\r\ngreen\r\nbright white\r\ngreen\r\n1\r\nTools Menu\r\n"
    "Back\r\nquit\r\nb\r\n";

class LivePreview : public ::testing::Test {
 protected:
  LivePreview() {
    dir_.write("main.mnu", kMainMenu);
    dir_.write("games.mnu", kGamesMenu);
    dir_.write("menus/Tools.MNU", kToolsMenu);
  }

  // Presses a key once the program waits for one; returns where the output
  // after it starts.
  std::size_t press(PtySession& session, const std::string& bytes) {
    EXPECT_TRUE(session.waitUntilReadingKeys());
    session.readWhatIsThere();
    const std::size_t mark = session.seen().size();
    session.type(bytes);
    return mark;
  }

  // Once 4DOS is back at its prompt: a key starts the main menu again,
  // and then key is pressed there.
  std::size_t pressInANewRun(PtySession& session, const std::string& key) {
    const std::size_t restart = press(session, " ");
    EXPECT_TRUE(session.waitFor("c:\\main.btm waits for a key.", restart));
    return press(session, key);
  }

  TempDir dir_;
};

TEST_F(LivePreview, AnswersEachKeyAs4DosDoes) {
  PtySession session(dir_.path(), {"--live", "main"}, nullptr, kPreview, {}, kWindow);
  ASSERT_TRUE(session.waitFor("c:\\main.btm waits for a key.")) << session.seen();
  ASSERT_TRUE(session.waitFor("Main Menu"));
  EXPECT_TRUE(session.shows("Menu c:\\main.btm. Ctrl-Space leaves the live preview."));

  std::size_t mark = press(session, "x");
  ASSERT_TRUE(session.waitFor("Key x: 4DOS beeps and draws the menu again.", mark)) << session.seen().substr(mark);
  EXPECT_NE(session.seen().find('\a', mark), std::string::npos) << "the beep";
  ASSERT_TRUE(session.waitFor("Main Menu", mark));

  // An arrow key from the terminal is the PC's Up, which no choice takes.
  mark = press(session, "\x1b[A");
  ASSERT_TRUE(session.waitFor("Key Up (@72): 4DOS beeps and draws the menu again.", mark));

  mark = press(session, "\x1b[29~");
  ASSERT_TRUE(session.waitFor("The terminal sent ESC [ 2 9 ~, a key a PC keyboard does not have; nothing was pressed.",
                              mark));

  mark = press(session, "\x1bOP");
  ASSERT_TRUE(session.waitFor("Key F1 (@59): 4DOS runs: help.exe.", mark)) << session.seen().substr(mark);
  ASSERT_TRUE(session.waitFor("c:\\main.btm ends: 4DOS is back at its prompt.", mark));
  ASSERT_TRUE(session.waitFor("A key starts c:\\main.btm again.", mark));

  mark = pressInANewRun(session, "q");
  ASSERT_TRUE(session.waitFor("Key q: 4DOS runs: quit.", mark));
  EXPECT_EQ(session.seen().find('\a', mark), std::string::npos) << "no beep for a key a choice takes";

  press(session, std::string(1, '\0'));
  EXPECT_EQ(session.wait(), 0) << session.seen();
}

TEST_F(LivePreview, GoesIntoSubMenusAndComesBackAs4DosDoes) {
  PtySession session(dir_.path(), {"--live", "main"}, nullptr, kPreview, {}, kWindow);
  ASSERT_TRUE(session.waitFor("c:\\main.btm waits for a key."));

  // A call: the sub-menu, and after it the caller's goto draws its menu again.
  std::size_t mark = press(session, "g");
  ASSERT_TRUE(session.waitFor(
      "Key g: 4DOS runs: call games. Into c:\\games.btm (called).", mark))
      << session.seen().substr(mark);
  ASSERT_TRUE(session.waitFor("Menu c:\\games.btm, called from c:\\main.btm.", mark));
  ASSERT_TRUE(session.waitFor("Games Menu", mark));
  mark = press(session, "b");
  ASSERT_TRUE(session.waitFor("Key b: 4DOS runs: quit. c:\\games.btm ends: back in c:\\main.btm after the call. 4DOS draws the menu again.", mark))
      << session.seen().substr(mark);
  ASSERT_TRUE(session.waitFor("Menu c:\\main.btm.", mark));
  ASSERT_TRUE(session.waitFor("Main Menu", mark));

  // A call alone: after it the caller's program is at its end too.
  mark = press(session, "c");
  ASSERT_TRUE(session.waitFor("Into c:\\games.btm (called).", mark));
  mark = press(session, "b");
  ASSERT_TRUE(session.waitFor(
      "c:\\games.btm ends: back in c:\\main.btm after the call. c:\\main.btm ends: 4DOS is back at its prompt.", mark))
      << session.seen().substr(mark);
  ASSERT_TRUE(session.waitFor("Games Menu", mark)) << "the screen the called menu left";

  // Started by name: the caller is gone, nothing comes back to it.
  mark = pressInANewRun(session, "n");
  ASSERT_TRUE(session.waitFor("Into c:\\games.btm.", mark));
  ASSERT_TRUE(session.waitFor("Menu c:\\games.btm. Ctrl-Space", mark));
  mark = press(session, "b");
  ASSERT_TRUE(session.waitFor("Key b: 4DOS runs: quit. c:\\games.btm ends: 4DOS is back at its prompt.", mark))
      << session.seen().substr(mark);

  // After a cd on the same line, the sub-menu is found in that folder,
  // whatever the case of its name.
  mark = pressInANewRun(session, "t");
  ASSERT_TRUE(session.waitFor("Into c:\\menus\\tools.btm (called).", mark)) << session.seen().substr(mark);
  ASSERT_TRUE(session.waitFor("Tools Menu", mark));

  // A menu that is not there is named, and the key runs on as it would.
  mark = press(session, "b");
  ASSERT_TRUE(session.waitFor("4DOS is back at its prompt.", mark));
  mark = pressInANewRun(session, "m");
  ASSERT_TRUE(session.waitFor("Key m: 4DOS runs: call nowhere (4DOS finds no nowhere: no such program", mark))
      << session.seen().substr(mark);

  // What the caller runs after the call runs after the called menu, on the
  // screen it left.
  mark = pressInANewRun(session, "e");
  ASSERT_TRUE(session.waitFor("Into c:\\games.btm (called).", mark));
  mark = press(session, "b");
  ASSERT_TRUE(session.waitFor("c:\\games.btm ends: back in c:\\main.btm after the call. 4DOS runs: echo Back from "
                              "games. c:\\main.btm ends: 4DOS is back at its prompt.",
                              mark))
      << session.seen().substr(mark);
  // The whole frame: the status, then the screen from its top left corner.
  ASSERT_TRUE(session.waitUntilReadingKeys());
  session.readWhatIsThere();
  const std::size_t screen = session.seen().rfind("\x1b[H");
  EXPECT_NE(session.seen().find("Games Menu", screen), std::string::npos) << "the called menu's screen";
  EXPECT_NE(session.seen().find("Back from games", screen), std::string::npos) << "and the echo on it";

  // The menus share one environment, as in 4DOS.
  mark = pressInANewRun(session, "v");
  ASSERT_TRUE(session.waitFor("Into c:\\games.btm (called).", mark));
  mark = press(session, "s");
  ASSERT_TRUE(session.waitFor("back in c:\\main.btm after the call. 4DOS runs: echo got games.", mark))
      << session.seen().substr(mark);

  // A menu started by name from a called one takes its place, and returns
  // to where the called one would have.
  mark = pressInANewRun(session, "g");
  ASSERT_TRUE(session.waitFor("Into c:\\games.btm (called).", mark));
  mark = press(session, "t");
  ASSERT_TRUE(session.waitFor("Into c:\\menus\\tools.btm.", mark)) << session.seen().substr(mark);
  ASSERT_TRUE(session.waitFor("Menu c:\\menus\\tools.btm, called from c:\\main.btm.", mark));
  mark = press(session, "b");
  ASSERT_TRUE(session.waitFor("c:\\menus\\tools.btm ends: back in c:\\main.btm after the call.", mark))
      << session.seen().substr(mark);
  ASSERT_TRUE(session.waitFor("Main Menu", mark));

  press(session, std::string(1, '\0'));
  EXPECT_EQ(session.wait(), 0);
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

// A menu starts with batch echo as the one that started it left it.
TEST_F(LivePreview, ASubMenuStartsWithTheEchoOfItsCaller) {
  PtySession session(dir_.path(), {"--live", "main", "--echo", "on"}, nullptr, kPreview, {}, kWindow);
  ASSERT_TRUE(session.waitFor("c:\\main.btm waits for a key."));
  std::size_t mark = press(session, "g");
  ASSERT_TRUE(session.waitFor("Into c:\\games.btm (called).", mark));
  ASSERT_TRUE(session.waitUntilReadingKeys());
  session.readWhatIsThere();
  EXPECT_NE(session.seen().find("scrput", session.seen().rfind("\x1b[H")), std::string::npos)
      << "echoed over the games menu";
  mark = press(session, "b");
  ASSERT_TRUE(session.waitFor("4DOS draws the menu again.", mark));
  mark = press(session, "o");
  ASSERT_TRUE(session.waitFor("Into c:\\games.btm (called).", mark));
  ASSERT_TRUE(session.waitUntilReadingKeys());
  session.readWhatIsThere();
  const std::size_t screen = session.seen().rfind("\x1b[H");
  EXPECT_NE(session.seen().find("Games Menu", screen), std::string::npos);
  EXPECT_EQ(session.seen().find("scrput", screen), std::string::npos) << "nothing echoed after echo off";
  press(session, std::string(1, '\0'));
  EXPECT_EQ(session.wait(), 0);
}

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
