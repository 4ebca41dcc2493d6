// tolva-preview --tree on a menu system of three descriptions: a loop
// between two of them, and a sub-menu that is not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/preview/preview_support.h"

namespace tolva::testing {
namespace {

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

  const PreviewRun strict = runOnCopyOf(kTree, {"--tree", "main", "--strict"});
  EXPECT_EQ(strict.exitStatus, 2);
  EXPECT_EQ(strict.out, run.out);
}

TEST(MenuTree, OnTheDriveEveryProgramAndFolderIsLookedUp) {
  MemoryHost dir;
  for (const char* menu : {"main.mnu", "games.mnu", "menus/tools.mnu"}) dir.write(menu, fileText(kTree / menu));
  dir.write("WP51/WP.EXE", "");
  dir.write("menus/DISKFIX.BTM", "");
  const std::string root = dir.path();
  const PreviewRun run = dir.run({"--tree", "main", "--drive", "C=" + root, "--strict"});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.out,
            "main.mnu (c:\\main.btm)\n"
            "  key \"g\": goes to the menu games.mnu\n"
            "  key \"t\": calls the menu menus/tools.mnu\n"
            "  key \"w\": runs c:\\wp51\\wp.exe\n"
            "  key \"q\": runs nothing outside the menus\n"
            "games.mnu (c:\\games.btm)\n"
            "  key \"d\": runs doom (not found)\n"
            "  key \"m\": goes to the menu main.mnu (a loop: back to a menu above)\n"
            "  games.mnu:10: warning: c:\\doom: no such folder on C: (" + root + ")\n"
            "  games.mnu:10: warning: doom: no such program (.com, .exe, .btm or .bat) in c:\\, and no PATH is set "
            "(give --path)\n"
            "menus/tools.mnu (c:\\menus\\tools.btm)\n"
            "  key \"k\": calls the menu diskfix.btm (not found)\n"
            "  key \"b\": runs nothing outside the menus\n"
            "  menus/tools.mnu:10: warning: diskfix.btm: no such program in c:\\, and no PATH is set (give --path)\n");
}

TEST(MenuTree, AMenuStartsInTheFolderTheCommandsBeforeItMade) {
  // The cd after the CALL comes later: the called menu starts in sub, and
  // finds what it calls there.
  MemoryHost dir;
  dir.write("top.mnu", description("2", "Top", {{"In", "cd sub ^ call inner ^ cd \\", "i"}}));
  dir.write("sub/inner.mnu", description("2", "Inner", {{"Deeper", "call deeper", "d"}}));
  dir.write("sub/deeper.mnu", description("2", "Deeper", {{"Out", "quit", "o"}}));
  const PreviewRun run = dir.run({"--tree", "top", "--strict"});
  EXPECT_EQ(run.exitStatus, 0) << run.out;
  EXPECT_EQ(run.out,
            "top.mnu (c:\\top.btm)\n"
            "  key \"i\": calls the menu sub/inner.mnu\n"
            "sub/inner.mnu (c:\\sub\\inner.btm)\n"
            "  key \"d\": calls the menu sub/deeper.mnu\n"
            "sub/deeper.mnu (c:\\sub\\deeper.btm)\n"
            "  key \"o\": runs nothing outside the menus\n");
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
            "top.mnu (c:\\top.btm)\n"
            "  key \"g\": goes to the menu gone.btm (not found), then calls the menu two.mnu\n"
            "  top.mnu:10: warning: gone.btm: no such program in c:\\, and no PATH is set (give --path)\n"
            "two.mnu (c:\\two.btm)\n"
            "  key \"o\": runs nothing outside the menus\n");
}

TEST(MenuTree, ACleanTreePassesStrictAndAMissingFileFails) {
  MemoryHost dir;
  dir.write("one.mnu", description("2", "One", {{"Go", "two", "g"}}));
  dir.write("two.mnu", description("2", "Two", {{"Back", "call one", "b"}}));
  const PreviewRun clean = dir.run({"--tree", "one", "--strict"});
  EXPECT_EQ(clean.exitStatus, 0);
  EXPECT_EQ(clean.out,
            "one.mnu (c:\\one.btm)\n"
            "  key \"g\": goes to the menu two.mnu\n"
            "two.mnu (c:\\two.btm)\n"
            "  key \"b\": calls the menu one.mnu (a loop: back to a menu above)\n");

  const PreviewRun missing = dir.run({"--tree", "gone"});
  EXPECT_EQ(missing.exitStatus, 1);
  EXPECT_EQ(missing.err, "tolva-preview: no description gone (tolva would ask for another name)\n");
}

}  // namespace
}  // namespace tolva::testing
