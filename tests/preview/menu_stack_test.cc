// The menus 4DOS runs one inside another, key by key, without a terminal:
// each key and what it does, as the live preview tells it.
#include <gtest/gtest.h>

#include "preview/menu/menu_stack.h"
#include "preview/screen/screen_text.h"
#include "tests/preview/live_menus.h"
#include "tests/preview/preview_support.h"

namespace tolva::testing {
namespace {

// A key, what it does, the menu line after it, and a text on the screen
// after it (or, starting with "!", one that is not there).
struct Step {
  std::string key;  // the value INKEY stores
  std::string event;
  std::string menuLine;
  std::string onScreen = {};
};

// The live menus on a memory disk, their folder drive C, main started.
struct StartedMenus {
  explicit StartedMenus(bool echoOn = false) {
    writeLiveMenus(host);
    preview::SourceLoad load = preview::loadBatchSource(host.hostFiles, host.disk, "main");
    EXPECT_TRUE(load.source) << load.refusal;
    EXPECT_EQ(drives.mount("C=."), std::nullopt);
    if (!load.source) return;
    preview::MenuStackSettings settings;
    settings.echoOn = echoOn;
    menus.emplace(host.hostFiles, drives, std::move(settings), std::move(*load.source));
    menus->start();
  }

  MemoryHost host;
  preview::DosDrives drives{host.hostFiles};
  std::optional<preview::MenuStack> menus;
};

// Presses each key in turn in the live menus.
void runSteps(const std::vector<Step>& steps, bool echoOn = false) {
  StartedMenus started(echoOn);
  ASSERT_TRUE(started.menus);
  preview::MenuStack& menus = *started.menus;
  EXPECT_EQ(menus.event(), "c:\\main.btm waits for a key.");
  EXPECT_EQ(menus.menuLine(), "Menu c:\\main.btm.");
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE("step " + std::to_string(i + 1) + ", key " + step.key);
    menus.press(step.key);
    EXPECT_EQ(menus.event(), step.event);
    EXPECT_EQ(menus.menuLine(), step.menuLine);
    EXPECT_EQ(menus.beeps(), 0);
    const std::string screen = preview::plainScreenText(menus.screen());
    if (step.onScreen.starts_with('!')) {
      EXPECT_EQ(screen.find(step.onScreen.substr(1)), std::string::npos) << screen;
    } else {
      EXPECT_NE(screen.find(step.onScreen), std::string::npos) << screen;
    }
  }
}

const std::string kAtMain = "Menu c:\\main.btm.";
const std::string kInGames = "Menu c:\\games.btm, called from c:\\main.btm.";
const std::string kAtPrompt = "A key starts c:\\main.btm again.";
const std::string kStartAgain = "c:\\main.btm waits for a key.";

TEST(MenuStack, GoesIntoMenusAndComesBackAs4DosDoes) {
  runSteps({
      // A call: the sub-menu, and after it the caller's goto draws its menu again.
      {"g", "Key g: 4DOS runs: call games. Into c:\\games.btm (called).", kInGames, "Games Menu"},
      {"b", "Key b: 4DOS runs: quit. c:\\games.btm ends: back in c:\\main.btm after the call. 4DOS draws the menu again.",
       kAtMain, "Main Menu"},
      // A call alone: after it the caller's program is at its end too, on
      // the screen the called menu left.
      {"c", "Key c: 4DOS runs: call games. Into c:\\games.btm (called).", kInGames},
      {"b", "Key b: 4DOS runs: quit. c:\\games.btm ends: back in c:\\main.btm after the call. c:\\main.btm ends: 4DOS "
            "is back at its prompt.",
       kAtPrompt, "Games Menu"},
      // At the prompt any key starts FILE again.
      {" ", kStartAgain, kAtMain, "Main Menu"},
      // Started by name: the caller is gone, nothing comes back to it.
      {"n", "Key n: 4DOS runs: games. Into c:\\games.btm.", "Menu c:\\games.btm."},
      {"b", "Key b: 4DOS runs: quit. c:\\games.btm ends: 4DOS is back at its prompt.", kAtPrompt},
      // After a cd on the same line, the sub-menu is found in that folder,
      // whatever the case of its name.
      {" ", kStartAgain, kAtMain},
      {"t", "Key t: 4DOS runs: cd menus ^ call tools. Into c:\\menus\\tools.btm (called).",
       "Menu c:\\menus\\tools.btm, called from c:\\main.btm.", "Tools Menu"},
      {"b", "Key b: 4DOS runs: quit. c:\\menus\\tools.btm ends: back in c:\\main.btm after the call. c:\\main.btm "
            "ends: 4DOS is back at its prompt.",
       kAtPrompt},
      // A menu that is not there is named, and the key runs on as it would.
      {" ", kStartAgain, kAtMain},
      {"m", "Key m: 4DOS runs: call nowhere (4DOS finds no nowhere: no such program (.com, .exe, .btm or .bat) in "
            "c:\\, and no PATH is set (give --path)). c:\\main.btm ends: 4DOS is back at its prompt.",
       kAtPrompt},
      // What the caller runs after the call runs after the called menu, on
      // the screen it left.
      {" ", kStartAgain, kAtMain},
      {"e", "Key e: 4DOS runs: call games. Into c:\\games.btm (called).", kInGames},
      {"b", "Key b: 4DOS runs: quit. c:\\games.btm ends: back in c:\\main.btm after the call. 4DOS runs: echo Back "
            "from games. c:\\main.btm ends: 4DOS is back at its prompt.",
       kAtPrompt, "Back from games"},
      // The menus share one environment, as in 4DOS.
      {" ", kStartAgain, kAtMain},
      {"v", "Key v: 4DOS runs: call games. Into c:\\games.btm (called).", kInGames},
      {"s", "Key s: 4DOS runs: set who=games ^ quit. c:\\games.btm ends: back in c:\\main.btm after the call. 4DOS "
            "runs: echo got games. c:\\main.btm ends: 4DOS is back at its prompt.",
       kAtPrompt, "got games"},
      // A menu started by name from a called one takes its place, and
      // returns to where the called one would have.
      {" ", kStartAgain, kAtMain},
      {"g", "Key g: 4DOS runs: call games. Into c:\\games.btm (called).", kInGames},
      {"t", "Key t: 4DOS runs: cd menus ^ tools. Into c:\\menus\\tools.btm.",
       "Menu c:\\menus\\tools.btm, called from c:\\main.btm.", "Tools Menu"},
      {"b", "Key b: 4DOS runs: quit. c:\\menus\\tools.btm ends: back in c:\\main.btm after the call. 4DOS draws the "
            "menu again.",
       kAtMain, "Main Menu"},
  });
}

// A menu starts with batch echo as the one that started it left it.
TEST(MenuStack, ASubMenuStartsWithTheEchoOfItsCaller) {
  runSteps({{"g", "Key g: 4DOS runs: call games. Into c:\\games.btm (called).", kInGames, "scrput"},
            {"b", "Key b: 4DOS runs: quit. c:\\games.btm ends: back in c:\\main.btm after the call. 4DOS draws the "
                  "menu again.",
             kAtMain},
            {"o", "Key o: 4DOS runs: echo off ^ call games. Into c:\\games.btm (called).", kInGames, "!scrput"}},
           true);
}

// A key no choice takes beeps, and each key's run is told afresh.
TEST(MenuStack, KeysNoChoiceTakesBeepAndAProgramEndsTheMenu) {
  StartedMenus started;
  ASSERT_TRUE(started.menus);
  preview::MenuStack& menus = *started.menus;
  EXPECT_TRUE(menus.running());
  menus.press("@72");
  EXPECT_EQ(menus.event(), "Key Up (@72): 4DOS beeps and draws the menu again.");
  EXPECT_EQ(menus.beeps(), 1);
  menus.press("@59");
  // On a drive given, 4DOS says "Unknown command", and the key says where it looked.
  EXPECT_EQ(menus.event(), "Key F1 (@59): 4DOS runs: help.exe (4DOS finds no help.exe: no such program in c:\\, and no "
                           "PATH is set (give --path)). c:\\main.btm ends: 4DOS is back at its prompt.");
  EXPECT_EQ(menus.beeps(), 0);
  EXPECT_FALSE(menus.running());
  EXPECT_EQ(menus.menuLine(), kAtPrompt);
}

}  // namespace
}  // namespace tolva::testing
