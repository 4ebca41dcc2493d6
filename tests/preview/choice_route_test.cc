// Where each key takes 4DOS, as --tree and the key table tell it: the
// folder a program runs in, a batch program that is not a menu, a menu
// that takes this one's place, this menu again, and the prompt.
#include <gtest/gtest.h>

#include "tests/preview/preview_support.h"
#include "web/menu_workshop.h"

namespace tolva::testing {
namespace {

// A pause on the way back: 4DOS waits there for any key, then goes on.
const std::vector<std::string> kScanThenBack = {"Scan", "scandisk c: ^ pause ^ main", "s"};

MemoryHost menuSystem() {
  MemoryHost host;
  host.write("main.mnu", description("2", "Main", {{"Norton", "c:\\nc\\nc.exe ^ utils", "n"},
                                                   {"Windows", "cd c:\\windows ^ win", "w"},
                                                   {"Fix", "call fix.btm", "f"},
                                                   {"Again", "goto menulabel", "a"},
                                                   {"Self", "main", "s"},
                                                   {"Exit", "exit", "e"}}));
  host.write("utils.mnu", description("2", "Utilities", {{"Back", "main", "b"}, kScanThenBack}));
  host.write("fix.btm", dosText({"echo fixed"}));
  return host;
}

TEST(ChoiceRoute, TheTreeTellsTheWholeRouteOfEachKey) {
  MemoryHost host = menuSystem();
  const PreviewRun run = host.run({"--tree", "main"});
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "c:\\main.btm, written from c:\\main.mnu\n"
            "  key \"n\": runs c:\\nc\\nc.exe in c:\\, then goes to the menu c:\\utils.btm in c:\\, which takes this "
            "menu's place\n"
            "  key \"w\": runs win in c:\\windows, then the batch program ends: 4DOS is back at its prompt\n"
            "  key \"f\": calls the batch program c:\\fix.btm in c:\\, then the batch program ends: 4DOS is back at its "
            "prompt\n"
            "  key \"a\": runs nothing outside the menus, then 4DOS draws this menu again\n"
            "  key \"s\": goes to the menu c:\\main.btm in c:\\ (a loop: this menu again)\n"
            "  key \"e\": runs nothing outside the menus, then 4DOS itself ends, and what the DOS machine shows then "
            "is not shown\n"
            "c:\\utils.btm, written from c:\\utils.mnu\n"
            "  key \"b\": goes to the menu c:\\main.btm in c:\\ (a loop: back to a menu above)\n"
            "  key \"s\": runs scandisk in c:\\, then waits for any key at the pause, then goes to the menu "
            "c:\\main.btm in c:\\ (a loop: back to a menu above)\n"
            "c:\\fix.btm\n"
            "  waits for no key: a batch program, not a menu; it runs nothing outside the menus, then the batch "
            "program ends: 4DOS goes back to c:\\main.btm, which called it\n"
            "  fix.btm:1:1: warning: the batch program ends without waiting for a key; the screen is shown as it is at "
            "its end [never-waits]\n");
}

TEST(ChoiceRoute, TheKeyTableAndAKeyPressSayWhereTheyLeave4Dos) {
  MemoryHost host = menuSystem();
  const PreviewRun keys = host.run({"main", "--keys"});
  EXPECT_NE(keys.out.find("4DOS runs: c:\\nc\\nc.exe ^ utils, then goes on in the menu c:\\utils.btm and does not "
                          "come back\n"),
            std::string::npos)
      << keys.out;
  EXPECT_NE(keys.out.find("4DOS runs: call fix.btm (the batch program c:\\fix.btm comes back when it ends), then the "
                          "batch program ends: 4DOS is back at its prompt\n"),
            std::string::npos)
      << keys.out;
  EXPECT_NE(keys.out.find("4DOS runs: main, then starts this menu again from its first line\n"), std::string::npos)
      << keys.out;
  // EXIT ends 4DOS itself, not only the batch program.
  EXPECT_NE(keys.out.find("4DOS runs: exit, then 4DOS itself ends, and what the DOS machine shows then is not "
                          "shown\n"),
            std::string::npos)
      << keys.out;
  EXPECT_EQ(host.run({"main", "--key", "w"}).out,
            "Key w: 4DOS runs: cd c:\\windows ^ win, then the batch program ends: 4DOS is back at its prompt; the "
            "preview does not show the output of win\n");
  EXPECT_EQ(host.run({"main", "--key", "a"}).out, "Key a: 4DOS draws the menu again\n");
}

// A batch program that waits for no key is no end of the route: what it
// runs is followed, into the menu it starts at its end, by --tree, by
// --key (and so --live and the page) and by its own warning.
TEST(ChoiceRoute, ABatchProgramThatWaitsForNoKeyIsFollowedToTheMenuItStarts) {
  MemoryHost host = menuSystem();
  host.write("tidy.btm", dosText({"chkdsk", "utils"}));
  host.write("main.mnu", description("2", "Main", {{"Tidy", "tidy", "t"}}));
  const PreviewRun tree = host.run({"--tree", "main"});
  EXPECT_EQ(tree.out,
            "c:\\main.btm, written from c:\\main.mnu\n"
            "  key \"t\": goes to the batch program c:\\tidy.btm in c:\\, which takes this menu's place\n"
            "c:\\tidy.btm\n"
            "  waits for no key: a batch program, not a menu; it runs chkdsk in c:\\, then goes to the menu "
            "c:\\utils.btm in c:\\, which takes this menu's place\n"
            "  tidy.btm:2:1: warning: the batch program waits for no key itself: here 4DOS goes on in the menu "
            "c:\\utils.btm and does not come back [never-waits]\n"
            "c:\\utils.btm, written from c:\\utils.mnu\n"
            "  key \"b\": goes to the menu c:\\main.btm in c:\\ (a loop: back to a menu above)\n"
            "  key \"s\": runs scandisk in c:\\, then waits for any key at the pause, then goes to the menu "
            "c:\\main.btm in c:\\ (a loop: back to a menu above)\n");
  // 4DOS draws the utilities menu, and waits there.
  const PreviewRun pressed = host.run({"main", "--key", "t", "--text"});
  EXPECT_NE(pressed.out.find("Utilities"), std::string::npos) << pressed.out;
  EXPECT_TRUE(pressed.out.ends_with("\nKey t: 4DOS runs: tidy, then goes on in the batch program c:\\tidy.btm and "
                                    "does not come back; the preview does not show the output of chkdsk\n"))
      << pressed.out;
}

// A PAUSE is a wait on the way, not the end of what the key runs: the key
// table, the page's and the tree go on after it; --key stops there, as
// 4DOS and --live do, and the next --key goes on.
TEST(ChoiceRoute, APauseIsWaitedAtAndTheRouteGoesOnAfterIt) {
  MemoryHost host = menuSystem();
  const std::string runs =
      "4DOS runs: scandisk c: ^ pause ^ main (4DOS waits for any key at the pause), then goes on in the menu "
      "c:\\main.btm and does not come back";
  const PreviewRun keys = host.run({"utils", "--keys"});
  EXPECT_NE(keys.out.find("  s, S                      " + runs + "\n"), std::string::npos) << keys.out;

  const PreviewRun pressed = host.run({"utils", "--key", "s", "--text"});
  EXPECT_NE(pressed.out.find("Press any key when ready..."), std::string::npos) << pressed.out;
  EXPECT_TRUE(pressed.out.ends_with("\nKey s: " + runs +
                                    "; the preview does not show the output of scandisk c:; the screen is 4DOS's at "
                                    "the pause, where a further --key goes on\n"))
      << pressed.out;
  const PreviewRun goneOn = host.run({"utils", "--key", "s", "--key", "x", "--text"});
  EXPECT_NE(goneOn.out.find("Main"), std::string::npos) << goneOn.out;
  EXPECT_TRUE(goneOn.out.ends_with("\nKey x: the pause takes it, and 4DOS runs: main, then goes on in the menu "
                                   "c:\\main.btm and does not come back\n"))
      << goneOn.out;

  // The page's key table and tree are the same model's (their JSON doubles
  // each backslash).
  web::MenuWorkshop page;
  page.put("utils.mnu", host.read("utils.mnu"));
  page.put("main.mnu", host.read("main.mnu"));
  page.start("utils", false);
  const std::string report = page.report();
  EXPECT_NE(report.find(runs.substr(0, runs.find('\\'))), std::string::npos) << report;
  EXPECT_NE(page.tree().find("then waits for any key at the pause, then goes to the menu c:\\\\main.btm"),
            std::string::npos)
      << page.tree();
}

}  // namespace
}  // namespace tolva::testing
