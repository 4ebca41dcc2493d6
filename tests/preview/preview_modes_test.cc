// The modes as peers: which one a command line asks for, and the options
// each goes with, as one table says; a refused command line says why, then
// the usage.
#include <gtest/gtest.h>

#include "platform/memory_keyboard.h"
#include "preview/invocation/preview_options.h"
#include "preview/modes/help_text.h"
#include "tests/e2e/e2e_support.h"
#include "tests/preview/preview_support.h"

namespace tolva::testing {
namespace {

TEST(PreviewModes, EachModeGoesWithTheOptionsItTakes) {
  struct Case {
    std::vector<std::string> args;
    std::string refusal;  // empty for a command line taken
  };
  const std::vector<Case> cases = {
      {{"--tree", "main", "--key", "a"}, "--tree goes with --echo, --strict, --allow, --watch, --drive and --path only"},
      {{"--tree", "main", "--live"}, "--tree goes with --echo, --strict, --allow, --watch, --drive and --path only"},
      {{"--live", "main", "--strict"}, "--live takes only FILE, --echo, --allow, --drive and --path"},
      {{"--live", "main", "--text"}, "--live takes only FILE, --echo, --allow, --drive and --path"},
      {{"--to-description", "x.mnu", "main.btm", "--live"}, "--to-description takes only the batch program FILE, --force and --draft"},
      {{"--to-description", "x.mnu", "main.btm", "--echo", "off"}, "--to-description takes only the batch program FILE, --force and --draft"},
      {{"--tree", "--to-description", "x.mnu", "main.btm"}, "--to-description takes only the batch program FILE, --force and --draft"},
      // --help goes with any mode, but not with what a mode given beside it refuses.
      {{"--help", "--live", "--key", "a"}, "--live takes only FILE, --echo, --allow, --drive and --path"},
      {{"--help", "--to-description", "x.mnu"}, ""},
      {{"main", "--force"}, "--force and --draft go with --to-description only"},
      {{"--tree", "main", "--force"}, "--tree goes with --echo, --strict, --allow, --watch, --drive and --path only"},
      {{"-h", "main", "--key", "nonsense"}, ""},
      // FILE is checked before what goes together.
      {{"--live", "--key", "a"}, "no FILE given"},
      {{}, "no FILE given"},
      {{"main", "--tree", "--echo", "on", "--strict", "--drive", "C=.", "--path", "c:\\"}, ""},
      {{"main", "--live", "--echo", "on", "--drive", "C=.", "--path", "c:\\"}, ""},
      // Words the reading refuses, before any mode is chosen.
      {{"--live", "main", "--bogus"}, "unknown option --bogus"},
      {{"main", "--text", "--html", "x.html"}, "give only one of --text and --html"},
      {{"main", "other"}, "give only one FILE"},
      {{"main", "--echo", "maybe"}, "--echo takes on or off, not maybe"},
      {{"main", "--path", "a", "--path", "b"}, "--path is given twice"},
      {{"main", "--allow", "no-such-thing"},
       "no warning has the code no-such-thing (the manual lists them: man tolva-preview)"},
      {{"main", "--allow", "same-key"}, "same-key is why tolva refuses a description: it cannot be allowed"},
      {{"main", "--allow"}, "--allow needs a warning's code, such as no-such-program"},
      {{"main", "--tree", "--allow", "no-such-program", "--allow", "never-waits"}, ""},
      // An option where a value is wanted is the option, never the value.
      {{"--to-description", "--draft", "e.mnu", "e.btm"},
       "--to-description must be followed by OUT.mnu, not by the option --draft: write --to-description OUT.mnu, and "
       "the other options before or after it"},
      {{"main", "--html", "--strict"},
       "--html must be followed by OUT.html, not by the option --strict: write --html OUT.html, and the other options "
       "before or after it"},
      {{"main", "--key", "--keys"},
       "--key must be followed by K, not by the option --keys: write --key K, and the other options before or after it"},
      {{"main", "--drive", "--path", "c:\\"},
       "--drive must be followed by L=DIR, not by the option --path: write --drive L=DIR, and the other options before "
       "or after it"},
      {{"main", "--allow", "-h"},
       "--allow must be followed by CODE, not by the option -h: write --allow CODE, and the other options before or "
       "after it"},
      {{"main", "--echo", "--text"},
       "--echo must be followed by on|off, not by the option --text: write --echo on|off, and the other options before "
       "or after it"},
      {{"main", "--key", "-"}, ""},
      {{"main", "--html", ""}, "--html needs the name of the page to write"},
      {{"--to-description", "", "main.btm"}, "--to-description needs the name of the description to write"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& arg : c.args) line += arg + " ";
    SCOPED_TRACE(line);
    MemoryHost host;
    host.write("main.mnu", kTwoChoiceMenu);
    // Without a terminal --live stops at once, after its options are taken.
    const std::string before = host.listing();
    const PreviewRun run = host.run(c.args);
    if (c.refusal.empty()) {
      EXPECT_EQ(run.err.find(std::string(preview::kUsage)), std::string::npos) << run.err;
    } else {
      EXPECT_EQ(run.exitStatus, 1);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, "tolva-preview: " + c.refusal + "\n" + std::string(preview::kUsage));
      EXPECT_EQ(host.listing(), before);  // nothing written
    }
  }
}

TEST(PreviewModes, HelpShowsTheUsageOnStandardOutput) {
  MemoryHost host;
  const PreviewRun run = host.run({"--help"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, std::string(preview::kUsage) + std::string(preview::kPreviewHelp));
  EXPECT_EQ(run.err, "");
}

// Every option of the usage lines is told in a line of its own in the help,
// and the help fits an 80-column terminal.
TEST(PreviewModes, HelpTellsEveryOptionOfTheUsage) {
  const std::string usage(preview::kUsage);
  const std::string help(preview::kPreviewHelp);
  for (std::size_t at = usage.find("--"); at != std::string::npos; at = usage.find("--", at + 2)) {
    const std::size_t end = usage.find_first_of(" ]|\n", at);
    const std::string option = usage.substr(at, end - at);
    EXPECT_NE(help.find("\n  " + option + " "), std::string::npos) << option;
  }
  std::size_t start = 0;
  for (std::size_t end = help.find('\n'); end != std::string::npos; start = end + 1, end = help.find('\n', start)) {
    EXPECT_LT(end - start, 80u) << help.substr(start, end - start);
  }
}

// What a mode writes that does not reach its stream (a full disk, a closed
// stream) fails the run, as tolva's own output does; a mode that writes
// nothing there loses nothing.
TEST(PreviewModes, EveryModeReportsTheOutputItLoses) {
  struct Case {
    std::vector<std::string> args;
    bool onTerminal;
    int status;  // with standard output lost
  };
  const std::vector<Case> cases = {
      {{"main", "--text"}, false, 1},      {{"main", "--keys"}, false, 1},
      {{"main", "--key", "E"}, false, 1},  {{"main"}, true, 1},
      {{"--tree", "main"}, false, 1},      {{"--help"}, false, 1},
      {{"--live", "main"}, true, 1},       {{"main", "--html", "page.html"}, false, 0},
      {{"--to-description", "back.mnu", "main.btm"}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    MemoryHost host;
    host.write("main.mnu", kTwoChoiceMenu);
    ASSERT_EQ(host.tolva("main"), 0);
    host.outputIsTerminal = c.onTerminal;
    host.openKeyboard = [] {
      auto keyboard = std::make_unique<MemoryKeyboard>();
      keyboard->reads = {std::string(1, '\0')};
      return keyboard;
    };
    host.outputLost = true;
    const PreviewRun run = host.run(c.args);
    EXPECT_EQ(run.exitStatus, c.status);
    EXPECT_EQ(run.err, c.status == 0 ? "" : "tolva-preview: cannot write to standard output: what it shows is lost\n");
  }
}

TEST(PreviewModes, LostWarningsFailTheRun) {
  MemoryHost host;
  host.write("main.mnu", description("2", "100% sure", {{"Go", "go.exe", "g"}}));
  EXPECT_EQ(host.run({"main", "--text"}).exitStatus, 0);
  host.errorsLost = true;
  const PreviewRun lost = host.run({"main", "--text"});
  EXPECT_EQ(lost.exitStatus, 1);
  EXPECT_NE(lost.out, "");
}

}  // namespace
}  // namespace tolva::testing
