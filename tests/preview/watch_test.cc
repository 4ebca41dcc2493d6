// --watch in-process: the keyboard lets the test change a file while the
// watch waits, so that each drawing follows an event, never a guess of time.
#include <gtest/gtest.h>

#include "platform/memory_keyboard.h"
#include "tests/preview/preview_support.h"

namespace tolva::testing {
namespace {

// While the watch waits: the first time the change is made, the second
// time Ctrl-C is pressed.
void changeThenLeave(MemoryHost& host, std::function<void()> change) {
  // The change is kept in the host's openKeyboard and runs only during host.run, so whatever it
  // captures by reference, such as the host, must still be alive then.
  host.openKeyboard = [change = std::move(change)] {
    auto keyboard = std::make_unique<MemoryKeyboard>();
    // A plain pointer, because the callback belongs to the keyboard it feeds: an owning one would
    // make the keyboard keep itself alive. It stays valid when the unique_ptr is moved out, since
    // the object does not move.
    MemoryKeyboard* keys = keyboard.get();
    // The counter lives in the callback, so each keyboard opened starts again at its first wait.
    keyboard->whileWaiting = [keys, change, waits = 0]() mutable {
      if (++waits == 1) {
        change();
      } else {
        // Pressed at each wait after the first, so a watch that waits more often than expected
        // still ends instead of hanging the test.
        keys->reads.push_back("\x03");
      }
    };
    return keyboard;
  };
}

// Moves on by one character after each match, so overlapping ones count too: "aa" is found twice
// in "aaa".
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

TEST(Watch, DrawsTheScreenAgainWhenTheDescriptionChangesUntilCtrlC) {
  MemoryHost host;
  host.write("main.mnu", description("2", "First", {{"Go", "go.exe", "g"}}));
  changeThenLeave(host, [&host] { host.write("main.mnu", description("2", "Second", {{"Go", "go.exe", "g"}})); });
  const PreviewRun run = host.run({"main", "--watch", "--text"});
  EXPECT_EQ(run.exitStatus, 0);
  const std::size_t first = run.out.find("First");
  const std::size_t second = run.out.find("Second");
  ASSERT_NE(first, std::string::npos) << run.out;
  ASSERT_NE(second, std::string::npos) << run.out;
  EXPECT_LT(first, second);
  // One for the first drawing and one for the change; leaving with Ctrl-C must not draw a third
  // time.
  EXPECT_EQ(count(run.out, "\x1b[H\x1b[2J"), 2u) << "the terminal blanked before each drawing";
  EXPECT_EQ(count(run.out, "tolva-preview --watch: drawn again each time main changes; Ctrl-C or q ends it.\n"), 2u);
  // Row 999 is past the end of the screen, and the terminal stops the cursor at its last row.
  EXPECT_TRUE(run.out.ends_with("\x1b[0m\x1b[999;1H\n")) << "the terminal's colours back, the prompt below";
}

TEST(Watch, ARefusedDescriptionIsExplainedAndDrawnOnceMended) {
  MemoryHost host;
  // Border style 7 is refused, so the first round has only an error to show. The watch must go on
  // all the same, or the mended file would not be drawn and the status would not be 0.
  host.write("main.mnu", description("7", "Menu", {{"Go", "go.exe", "g"}}));
  changeThenLeave(host, [&host] { host.write("main.mnu", description("2", "Menu", {{"Go", "go.exe", "g"}})); });
  const PreviewRun run = host.run({"main", "--watch", "--text"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_NE(run.err.find("main.mnu:7:1: error: line 7, the border style, holds \"7\""), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("║ Go   ║"), std::string::npos) << run.out;
}

TEST(Watch, TheTreeIsDrawnAgainWhenAMenuItStartsChanges) {
  MemoryHost host;
  // Only games.mnu changes below, so the watch has to look at the menus reached from main as well
  // as at the one named on the command line.
  host.write("main.mnu", description("2", "Main", {{"Games", "games", "g"}}));
  host.write("games.mnu", description("2", "Games", {{"Back", "main", "b"}}));
  changeThenLeave(host, [&host] { host.write("games.mnu", description("2", "Games", {{"Doom", "doom.exe", "d"}})); });
  const PreviewRun run = host.run({"--tree", "main", "--watch"});
  EXPECT_EQ(run.exitStatus, 0);
  const std::size_t back = run.out.find("key \"b\": goes to the menu c:\\main.btm");
  const std::size_t doom = run.out.find("key \"d\": runs doom.exe in c:\\");
  ASSERT_NE(back, std::string::npos) << run.out;
  ASSERT_NE(doom, std::string::npos) << run.out;
  EXPECT_LT(back, doom);
}

// A menu is looked at by its version, not by its first bytes: a change far
// into it that keeps its size is seen too.
TEST(Watch, TheTreeSeesAChangePastTheFirst64KiBOfAMenu) {
  // 70000 characters put the command past the first 65536 bytes, and doom and dook are equally
  // long, so neither the start of the file nor its size gives the change away.
  const std::string longText(70000, 'x');  // cut to 80 in the program
  MemoryHost host;
  host.write("main.mnu", description("2", "Main", {{longText, "doom.exe", "d"}}));
  changeThenLeave(host, [&] { host.write("main.mnu", description("2", "Main", {{longText, "dook.exe", "d"}})); });
  const PreviewRun run = host.run({"--tree", "main", "--watch"});
  EXPECT_EQ(run.exitStatus, 0);
  const std::size_t before = run.out.find("key \"d\": runs doom.exe in c:\\");
  const std::size_t after = run.out.find("key \"d\": runs dook.exe in c:\\");
  // Only the start of the output is shown on a failure, as the long text would bury the rest.
  ASSERT_NE(before, std::string::npos) << run.out.substr(0, 2000);
  ASSERT_NE(after, std::string::npos) << run.out.substr(0, 2000);
  EXPECT_LT(before, after);
}

// No keyboard is arranged here: the run has to end with the refusal before it would wait for a
// key.
TEST(Watch, NeedsATerminal) {
  MemoryHost host;
  host.write("main.mnu", description("2", "Main", {{"Go", "go.exe", "g"}}));
  const PreviewRun run = host.run({"main", "--watch"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err,
            "tolva-preview: --watch needs a terminal: standard input and standard output must both be one\n");
}

}  // namespace
}  // namespace tolva::testing
