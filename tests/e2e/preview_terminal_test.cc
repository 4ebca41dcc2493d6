// tolva-preview run on a pseudo-terminal as a user runs it: what it takes
// from the terminal and its environment (TERM, COLORTERM) and leaves on it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/preview/preview_support.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/terminal_settings.h"

namespace tolva::testing {
namespace {

// On a terminal: the colours the terminal says it takes, the warnings
// before the screen, and the terminal's cursor left on the cell where
// INKEY waits (row 13, column 36 here: 11 rows up from the last).
TEST(PreviewTerminal, ColoursFromTermAndTheCursorWhere4DosLeavesIt) {
  struct Case {
    const char* term;
    const char* colorterm;
    std::string blue;  // the SGR of the demo's bright white on blue
  };
  const Case cases[] = {
      {"xterm-256color", nullptr, "\x1b[0;38;5;231;48;5;19m"},
      {"xterm", "truecolor", "\x1b[0;38;2;255;255;255;48;2;0;0;170m"},
      {"xterm", nullptr, "\x1b[0;97;44m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    TempDir dir;
    dir.write("m.mnu", description("1", "Sure", {{"100% sure", "go.exe", "g"}},
                                   {"bright white", "blue", "yellow", "blue", "bright white", "blue"}));
    PtySession session(dir.path(), {"m"}, nullptr, TOLVA_PREVIEW_BINARY, [&] {
      ::setenv("TERM", c.term, 1);
      if (c.colorterm != nullptr) {
        ::setenv("COLORTERM", c.colorterm, 1);
      } else {
        ::unsetenv("COLORTERM");
      }
    });
    ASSERT_EQ(session.wait(), 0);
    const std::string& seen = session.seen();
    const std::size_t warning = seen.find("has a percent sign");
    const std::size_t screen = seen.find(c.blue);
    ASSERT_NE(warning, std::string::npos) << seen;
    ASSERT_NE(screen, std::string::npos) << seen;
    EXPECT_LT(warning, screen) << "the warnings come before the screen";
    EXPECT_TRUE(seen.ends_with("\x1b[0m\r\x1b[11A\x1b[36C")) << seen.substr(seen.size() - 30);
  }
}

// --watch on a terminal: each drawing follows a change of the file, seen
// on the terminal; Ctrl-C, typed as a key while the terminal is raw, ends
// it with the terminal's settings as they were.
TEST(PreviewTerminal, WatchDrawsAgainOnEachChangeAndCtrlCLeavesTheTerminalAsItWas) {
  TempDir dir;
  dir.write("m.mnu", description("2", "First", {{"Go", "go.exe", "g"}}));
  const termios initial = unusualSettings();
  PtySession session(dir.path(), {"m", "--watch"}, &initial, TOLVA_PREVIEW_BINARY);
  // The file is summed up before it is drawn: a change once it shows is seen.
  ASSERT_TRUE(session.waitFor("First")) << session.seen();
  const std::size_t mark = session.seen().size();
  dir.write("m.mnu", description("2", "Second", {{"Go", "go.exe", "g"}}));
  ASSERT_TRUE(session.waitFor("Second", mark)) << session.seen().substr(mark);
  session.type("\x03");
  EXPECT_EQ(session.wait(), 0) << session.seen();
  expectSameSettings(settingsOf(session), initial);
}

}  // namespace
}  // namespace tolva::testing
