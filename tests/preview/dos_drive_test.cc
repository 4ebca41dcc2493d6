// The DOS drive: paths read as DOS reads them against the current folders,
// and the programs and folders of a menu looked up on folders mounted as
// drives, as DOS finds names.
#include <gtest/gtest.h>

#include "preview/batch/dos_batch_path.h"
#include "preview/batch/dos_drives.h"
#include "tests/preview/preview_support.h"

namespace tolva::preview {
namespace {

TEST(DosPathPlace, ReadsPathsAsDosDoes) {
  const std::map<char, DosFolder> current = {{'C', DosFolder{'C', {"menus"}}}, {'D', DosFolder{'D', {"games"}}}};
  struct Case {
    std::string_view path;
    std::string folder;
    std::optional<std::string> name;
  };
  const std::vector<Case> cases = {
      {"c:\\wp51\\wp.exe", "c:\\wp51", "wp.exe"},
      {"wp.exe", "c:\\menus", "wp.exe"},
      {"d:doom\\doom", "d:\\games\\doom", "doom"},
      {"\\x\\..\\y\\", "c:\\y", std::nullopt},
      {"..", "c:\\", std::nullopt},
      // Dots alone are no name: nothing after them climbs back out.
      {"c:\\...\\..\\x", "c:\\...", "x"},
      {"e:", "e:\\", std::nullopt},
      {"C:/Apps/./WP", "c:\\apps", "WP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const DosPathPlace place = dosPathPlace(c.path, 'c', current);
    EXPECT_EQ(place.folder.text(), c.folder);
    EXPECT_EQ(place.name, c.name);
  }
}

TEST(DosFilePath, AFileACommandNamesIsInTheBatchProgramsFolderUnlessItsPathSaysOtherwise) {
  struct Case {
    std::string_view batch;
    std::string_view name;
    std::string path;
  };
  const std::vector<Case> cases = {
      {"c:\\t.btm", "beta", "c:\\beta"},
      {"c:\\menus\\main.btm", "Out.Txt", "c:\\menus\\out.txt"},
      {"c:\\menus\\main.btm", "c:\\done.txt", "c:\\done.txt"},
      {"c:\\menus\\main.btm", "\\log\\day", "c:\\log\\day"},
      {"c:\\menus\\main.btm", "..\\x", "c:\\x"},
      {"c:\\t.btm", "D:OUT", "d:\\out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dosFilePath(c.batch, c.name), c.path);
  }
}

// A DOS tree copied to a modern machine, with host names in either case,
// and a menu in a folder of it.
struct DosTree {
  testing::MemoryHost dir;
  DosTree() {
    dir.write("dos/WP51/WP.EXE", "");
    dir.write("dos/doom/doom.exe", "");
    dir.write("dos/DOS/EDIT.COM", "");
    dir.write("dos/utils/list.btm", "");
    dir.write("dos/menus/main.mnu",
              testing::description("2", "Main <beta>",
                                   {{"Word", "c:\\wp51\\wp.exe /nk", "w"},
                                    {"Lotus", "C:\\123\\123.EXE", "l"},
                                    {"Doom", "cd c:\\doom ^ doom ^ cd \\", "d"},
                                    {"Edit", "edit readme.txt", "e"},
                                    {"List", "set path=c:\\utils ^ call list", "t"},
                                    {"Games", "cd \\games ^ echo no", "g"},
                                    {"Away", "d:\\x.exe", "a"},
                                    {"Sub", "call games", "s"}}));
    dir.write("dos/menus/games.mnu", testing::description("2", "Games", {{"Back", "quit", "b"}}));
  }
};

TEST(DosDrive, WarnsAtEachProgramOrFolderThatIsNotOnTheDrive) {
  DosTree tree;
  const testing::PreviewRun run = tree.dir.run({"dos/menus/main", "--text", "--drive", "C=dos", "--path", "c:\\dos;c:\\nowhere"});
  EXPECT_EQ(run.exitStatus, 0);
  const std::string root = tree.dir.path() + "/dos";
  // Found: WP.EXE for c:\wp51\wp.exe (case), doom.exe after the cd, EDIT.COM
  // along PATH, list.btm along the PATH the menu sets. (The title's "<"
  // has a warning of its own, before these.)
  EXPECT_TRUE(run.err.ends_with(
      "\ndos/menus/main.mnu:13:1: warning: c:\\123\\123.exe: no such file on C: (" + root + ") [no-such-program]\n"
      "dos/menus/main.mnu:25:4: warning: c:\\games: no such folder on C: (" + root + ") [no-such-folder]\n"
      "dos/menus/main.mnu:28:1: warning: d:\\x.exe: drive D: is not mounted, so it is not checked (give --drive "
      "D=DIR) [drive-not-mounted]\n"))
      << run.err;
  // games.mnu stands in for games.btm: the menu is a description.
  for (const std::string_view found : {"mnu:10:", "mnu:16:", "mnu:19:", "mnu:22:", "mnu:31:"}) {
    EXPECT_EQ(run.err.find(found), std::string::npos) << found;
  }
  // 4DOS names the program by its place on the drive.
  EXPECT_NE(run.out.find("c:\\menus\\main.btm [4]  File not found \"c:\\menus\\beta\""), std::string::npos) << run.out;
}

TEST(DosDrive, BareNamesWithoutAPathAreLookedForInTheCurrentFolderOnly) {
  DosTree tree;
  const testing::PreviewRun run = tree.dir.run({"dos/menus/main", "--key", "e", "--drive", "c=dos"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_NE(run.err.find("dos/menus/main.mnu:19:1: warning: edit: no such program (.com, .exe, .btm or .bat) in "
                         "c:\\menus, and no PATH is set (give --path) [no-such-program]\n"),
            std::string::npos)
      << run.err;
}

TEST(DosDrive, TheCommandAfterACaretIsLookedUpAndAValueOnlyDosKnowsIsNot) {
  // After ECHO too, the command after a "^" is a program on the drive;
  // %comspec% is a program only the DOS machine can name.
  testing::MemoryHost dir;
  dir.write("dos/menus/start.mnu",
            testing::description("1", "Start", {{"Doom", "echo Starting ^ doom.exe", "d"}, {"Shell", "%comspec%", "s"}}));
  const testing::PreviewRun run = dir.run({"dos/menus/start", "--keys", "--drive", "C=dos"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.err, "dos/menus/start.mnu:10:17: warning: doom.exe: no such program in c:\\menus, and no PATH is set "
                     "(give --path) [no-such-program]\n");
  EXPECT_NE(run.out.find("4DOS runs: %comspec%, then the batch program ends: 4DOS is back at its prompt\n"), std::string::npos) << run.out;
}

TEST(DosDrive, TakesTheDriveAsDosWritesItToo) {
  DosTree tree;
  const testing::PreviewRun colon = tree.dir.run({"dos/menus/main", "--keys", "--drive", "C:=dos"});
  const testing::PreviewRun plain = tree.dir.run({"dos/menus/main", "--keys", "--drive", "C=dos"});
  EXPECT_EQ(colon.exitStatus, plain.exitStatus);
  EXPECT_EQ(colon.out, plain.out);
  EXPECT_EQ(colon.err, plain.err);
}

// A menu the drives do not hold is taken as if it lay in the root of C:,
// where its sub-menus are not; the warning names the menu and the folders.
TEST(DosDrive, WarnsOfAMenuOutsideTheDrives) {
  DosTree tree;
  tree.dir.write("elsewhere/menu.mnu", testing::description("1", "Away", {{"Back", "quit", "b"}}));
  const testing::PreviewRun run = tree.dir.run({"elsewhere/menu", "--keys", "--drive", "C=dos"});
  EXPECT_EQ(run.exitStatus, 0);
  const std::string dos = tree.dir.path() + "/dos";
  EXPECT_EQ(run.err, "elsewhere/menu.mnu: warning: this menu lies outside the folders given to --drive (C: " + dos +
                         "): the preview takes it as c:\\menu.btm and looks up what its keys run from there; give "
                         "--drive the folder that holds it, or put the menu on the drive [off-the-drives]\n");
}

// A name of dots alone other than . and .. is no name to DOS, so no path
// leads out of the folder mounted as a drive: what lies beside it is not
// on the drive, and no menu there is gone into.
TEST(DosDrive, NoPathLeavesTheMountedFolder) {
  testing::MemoryHost dir;
  dir.write("outside.exe", "");
  dir.write("away.mnu", testing::description("2", "Away", {{"Back", "quit", "b"}}));
  dir.write("dos/menus/main.mnu",
            testing::description("2", "Main", {{"Up", "c:\\...\\outside.exe", "u"},
                                               {"Deeper", "c:\\menus\\....\\..\\outside.exe", "d"},
                                               {"Menu", "call c:\\...\\away", "m"}}));
  const testing::PreviewRun run = dir.run({"dos/menus/main", "--keys", "--drive", "C=dos"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.err, "dos/menus/main.mnu:10:1: warning: c:\\...\\outside.exe: no such file on C: (/work/dos) [no-such-program]\n"
                     "dos/menus/main.mnu:13:1: warning: c:\\menus\\....\\outside.exe: no such file on C: (/work/dos) [no-such-program]\n"
                     "dos/menus/main.mnu:16:6: warning: c:\\...\\away: no such program (.com, .exe, .btm or .bat) on C: "
                     "(/work/dos) [no-such-program]\n");
  const testing::PreviewRun tree = dir.run({"--tree", "dos/menus/main", "--drive", "C=dos"});
  EXPECT_EQ(tree.exitStatus, 0);
  EXPECT_EQ(tree.out.find("Away"), std::string::npos) << tree.out;
  EXPECT_NE(tree.out.find("key \"m\": calls the batch program c:\\...\\away in c:\\menus (not found)"),
            std::string::npos)
      << tree.out;
}

TEST(DosDrive, RefusesAMappingThatIsNoFolderOrADriveGivenTwice) {
  DosTree tree;
  for (const std::string_view mapping : {"C=missing", "C:dos", "=dos"}) {
    SCOPED_TRACE(mapping);
    const testing::PreviewRun run = tree.dir.run({"dos/menus/main", "--drive", std::string(mapping)});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(run.err.starts_with("tolva-preview: --drive ")) << run.err;
  }
  // One drive is one folder: a second for it is refused, not taken over the first.
  const testing::PreviewRun twice = tree.dir.run({"dos/menus/main", "--drive", "C=dos", "--drive", "c:=dos/menus"});
  EXPECT_EQ(twice.exitStatus, 1);
  EXPECT_TRUE(twice.err.starts_with(
      "tolva-preview: --drive C: is given twice (C=dos, then c:=dos/menus): give each drive one folder\n"))
      << twice.err;
}

}  // namespace
}  // namespace tolva::preview
