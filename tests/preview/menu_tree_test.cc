// tolva-preview --tree on a menu system of three descriptions: a loop
// between two of them, and a sub-menu that is not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "preview/menu/menu_tree.h"
#include "tests/preview/preview_support.h"
#include "tests/support/counting_host_files.h"

namespace tolva::testing {
namespace {

// The fixture folder's path is fixed at build time, so the tests find it from whatever folder they
// run in. Its menus serve two tests: one compares a run on a copy with tree.txt, the other loads
// three of them into memory and compares with text written out in the test. A change to a menu
// there has to be carried into both expectations.
const std::filesystem::path kTree = TOLVA_SOURCE_DIR "/tests/preview/tree";

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(MenuTree, EveryMenuOnceWithItsWarningsAndTheLoopNamed) {
  const PreviewRun run = runOnCopyOf(kTree, {"--tree", "main"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, fileText(kTree / "tree.txt"));

  // Strict changes the exit status alone: the warnings in this tree turn 0 into 2, while the
  // printed tree has to stay identical.
  const PreviewRun strict = runOnCopyOf(kTree, {"--tree", "main", "--strict"});
  EXPECT_EQ(strict.exitStatus, 2);
  EXPECT_EQ(strict.out, run.out);
}

TEST(MenuTree, OnTheDriveEveryProgramAndFolderIsLookedUp) {
  MemoryHost dir;
  // Each menu keeps its relative name, so tools.mnu still lies in menus and the commands that go
  // there find it.
  for (const char* menu : {"main.mnu", "games.mnu", "menus/tools.mnu"}) dir.write(menu, fileText(kTree / menu));
  // Upper case on the host, yet the tree below has to find it as c:\wp51\wp.exe: the lookup
  // ignores case.
  dir.write("WP51/WP.EXE", "");
  // This is a decoy. The tools menu is called while the current folder is c:\, so diskfix.btm is
  // looked for there and reported as not found, although it lies beside the menu that calls it.
  dir.write("menus/DISKFIX.BTM", "");
  const std::string root = dir.path();
  const PreviewRun run = dir.run({"--tree", "main", "--drive", "C=" + root, "--strict"});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.out,
            "c:\\main.btm, written from c:\\main.mnu\n"
            "  key \"g\": goes to the menu c:\\games.btm in c:\\, which takes this menu's place\n"
            "  key \"t\": calls the menu c:\\menus\\tools.btm in c:\\, then the batch program ends: 4DOS is back "
            "at its prompt\n"
            "  key \"w\": runs c:\\wp51\\wp.exe in c:\\, then the batch program ends: 4DOS is back at its prompt\n"
            "  key \"q\": runs nothing outside the menus, then the batch program ends: 4DOS is back at its prompt\n"
            "c:\\games.btm, written from c:\\games.mnu\n"
            "  key \"d\": runs doom in c:\\ (not found), then the batch program ends: 4DOS is back at its prompt\n"
            "  key \"m\": goes to the menu c:\\main.btm in c:\\ (a loop: back to a menu above)\n"
            "  games.mnu:10:4: warning: c:\\doom: no such folder on C: (" + root + ") [no-such-folder]\n"
            "  games.mnu:10:12: warning: doom: no such program (.com, .exe, .btm or .bat) in c:\\, and no PATH is set "
            "(give --path) [no-such-program]\n"
            "c:\\menus\\tools.btm, written from c:\\menus\\tools.mnu\n"
            "  key \"k\": calls the batch program diskfix.btm in c:\\ (not found), then the batch program "
            "ends: 4DOS goes back to c:\\main.btm, which called it\n"
            "  key \"b\": runs nothing outside the menus, then the batch program ends: 4DOS goes back to c:\\main.btm, "
            "which called it\n"
            "  menus/tools.mnu:10:6: warning: diskfix.btm: no such program in c:\\, and no PATH is set (give --path) [no-such-program]\n");
}

TEST(MenuTree, AMenuStartsInTheFolderTheCommandsBeforeItMade) {
  // The cd after the CALL comes later: the called menu starts in sub, and
  // finds what it calls there.
  MemoryHost dir;
  // A choice is its text, its commands and its key. deeper.mnu exists only in sub, so if inner
  // were taken to start in c:\, either before the first cd or after the last, its call would fail
  // and add a warning.
  dir.write("top.mnu", description("2", "Top", {{"In", "cd sub ^ call inner ^ cd \\", "i"}}));
  dir.write("sub/inner.mnu", description("2", "Inner", {{"Deeper", "call deeper", "d"}}));
  dir.write("sub/deeper.mnu", description("2", "Deeper", {{"Out", "quit", "o"}}));
  const PreviewRun run = dir.run({"--tree", "top", "--strict"});
  // Under strict a single warning would make this 2, so 0 also says that each lookup succeeded.
  // The tree is printed on failure because the warnings are in it.
  EXPECT_EQ(run.exitStatus, 0) << run.out;
  EXPECT_EQ(run.out,
            "c:\\top.btm, written from c:\\top.mnu\n"
            "  key \"i\": calls the menu c:\\sub\\inner.btm in c:\\sub, then the batch program ends: 4DOS is back at "
            "its prompt\n"
            "c:\\sub\\inner.btm, written from c:\\sub\\inner.mnu\n"
            "  key \"d\": calls the menu c:\\sub\\deeper.btm in c:\\sub, then the batch program ends: 4DOS goes back "
            "to c:\\top.btm, which called it\n"
            "c:\\sub\\deeper.btm, written from c:\\sub\\deeper.mnu\n"
            "  key \"o\": runs nothing outside the menus, then the batch program ends: 4DOS goes back to "
            "c:\\sub\\inner.btm, which called it\n");
}

TEST(MenuTree, AMenuThatIsNotThereStartsNothingAndTheKeyGoesOn) {
  // 4DOS does not find gone.btm, says so, and runs the next command; the
  // live preview goes on the same way (menu_start_test).
  MemoryHost dir;
  dir.write("top.mnu", description("2", "Top", {{"Go", "gone.btm ^ call two", "g"}}));
  dir.write("two.mnu", description("2", "Two", {{"Out", "quit", "o"}}));
  const PreviewRun run = dir.run({"--tree", "top"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out,
            "c:\\top.btm, written from c:\\top.mnu\n"
            "  key \"g\": goes to the batch program gone.btm in c:\\ (not found), then calls the menu c:\\two.btm in "
            "c:\\, then the batch program ends: 4DOS is back at its prompt\n"
            "  top.mnu:10:1: warning: gone.btm: no such program in c:\\, and no PATH is set (give --path) [no-such-program]\n"
            "c:\\two.btm, written from c:\\two.mnu\n"
            "  key \"o\": runs nothing outside the menus, then the batch program ends: 4DOS goes back to c:\\top.btm, "
            "which called it\n");
}

TEST(MenuTree, ACleanTreePassesStrictAndAMissingFileFails) {
  MemoryHost dir;
  // The loop is closed by one start by name and one CALL. Since two takes the place of one,
  // nothing waits for it, and its key b ends at the prompt. A loop is noted in the tree but is no
  // warning, so strict still gives 0.
  dir.write("one.mnu", description("2", "One", {{"Go", "two", "g"}}));
  dir.write("two.mnu", description("2", "Two", {{"Back", "call one", "b"}}));
  const PreviewRun clean = dir.run({"--tree", "one", "--strict"});
  EXPECT_EQ(clean.exitStatus, 0);
  EXPECT_EQ(clean.out,
            "c:\\one.btm, written from c:\\one.mnu\n"
            "  key \"g\": goes to the menu c:\\two.btm in c:\\, which takes this menu's place\n"
            "c:\\two.btm, written from c:\\two.mnu\n"
            "  key \"b\": calls the menu c:\\one.btm in c:\\ (a loop of calls: back to a menu above, and each round "
            "nests one more CALL in 4DOS), then the batch program ends: 4DOS is back at its prompt\n");

  const PreviewRun missing = dir.run({"--tree", "gone"});
  // A start file that is not there gives 1, distinct from the 2 that strict gives for warnings.
  EXPECT_EQ(missing.exitStatus, 1);
  EXPECT_EQ(missing.err, "tolva-preview: no description gone (tolva would ask for another name)\n");
}

// A chain of menus in one folder, each calling the next: the folder's names
// are read once, and no name that is not there is asked of the host, so
// the tree costs the same for each menu however long the chain.
TEST(MenuTree, AChainOfMenusReadsItsFolderOnce) {
  MemoryHost dir;
  constexpr int kMenus = 60;
  for (int i = 0; i < kMenus; ++i) {
    std::vector<std::vector<std::string>> choices = {{"Quit", "quit", "q"}};
    // The last menu, m59, gets no Next, so the chain ends without a missing name that would count
    // as a miss.
    if (i + 1 < kMenus) choices.push_back({"Next", "call m" + std::to_string(i + 1), "n"});
    dir.write("m" + std::to_string(i) + ".mnu", description("2", "Menu " + std::to_string(i), choices));
  }
  // The counter sits between the tree and the memory host, which is why the tree is built directly
  // here and not through a run of the program. The writes above go past it.
  CountingHostFiles counted(dir.hostFiles);
  const preview::MenuTree tree = preview::buildMenuTree(counted, dir.disk, "m0", {});
  EXPECT_EQ(tree.refusal, "");
  // The last menu has to appear, or a walk that stopped early would pass the two counts below for
  // the wrong reason.
  EXPECT_NE(tree.text.find("c:\\m59.btm"), std::string::npos);
  EXPECT_EQ(counted.folderReads, 1);
  // A call such as m1 has no extension and could be .com, .exe, .btm or .bat. Those names have to
  // be ruled out from the folder's list already read, since asking the host for each would count
  // as misses.
  EXPECT_EQ(counted.entriesMissed, 0);
}

}  // namespace
}  // namespace tolva::testing
