// The same keys pressed through the three fronts of the menu stack: --key,
// --live and the page's key press (web/menu_workshop.h). After each key
// each shows the same screen, cell for cell, with the same cursor.
#include <gtest/gtest.h>

#include "platform/memory_keyboard.h"
#include "preview/screen/screen_text.h"
#include "tests/preview/live_menus.h"
#include "tests/preview/preview_support.h"
#include "web/menu_workshop.h"

namespace tolva::testing {
namespace {

// The page's screen as a screen of the preview.
preview::Screen screenOf(const web::ScreenBytes& bytes) {
  preview::Screen screen;
  std::size_t i = 0;
  for (int row = 0; row < preview::kScreenRows; ++row) {
    for (int column = 0; column < preview::kScreenColumns; ++column, i += 2) {
      screen.put(row, column, bytes[i], bytes[i + 1]);
    }
  }
  if (bytes[i] != web::kNoCursor) screen.moveCursor(bytes[i], bytes[i + 1]);
  return screen;
}

// The cells of a screen as --live draws them, without the cursor's move
// back to its cell: the page shows no cursor at the prompt.
std::string withoutCursor(const std::string& drawn) { return drawn.substr(0, drawn.rfind('\r')); }

// What --live draws last before it leaves, from its cursor home on: the
// screen of its last frame.
std::string lastLiveScreen(std::deque<std::string> keys) {
  MemoryHost host;
  writeLiveMenus(host);
  keys.emplace_back(1, '\0');  // Ctrl-Space leaves
  host.openKeyboard = [&] {
    auto keyboard = std::make_unique<MemoryKeyboard>();
    keyboard->reads = keys;
    keyboard->window = {30, 200};
    return keyboard;
  };
  const PreviewRun run = host.run({"--live", "main"});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  const std::size_t home = run.out.rfind("\x1b[H");
  const std::size_t below = run.out.rfind("\x1b[0m\x1b[");  // where it leaves the terminal
  return run.out.substr(home, below - home);
}

TEST(KeyFronts, KeyLiveAndThePageShowTheSameScreenAfterTheSameKeys) {
  // Into the games menu and back when its program ends (a program whose
  // output is not shown), into it and back to the prompt, a key there that
  // starts the menu again, and a called menu that is not there.
  const std::vector<std::string> keys = {"g", "d", "e", "b", "x", "m"};
  web::MenuWorkshop page;
  page.put("main.mnu", kLiveMainMenu);
  page.put("games.mnu", kLiveGamesMenu);
  page.start("main", false);
  std::vector<std::string> given = {"main", "--text"};
  std::deque<std::string> typed;
  for (const std::string& key : keys) {
    SCOPED_TRACE("after " + key);
    given.insert(given.end() - 1, {"--key", key});
    typed.push_back(key);
    page.press(key);
    const preview::Screen shown = screenOf(page.screen());

    MemoryHost host;
    writeLiveMenus(host);
    const PreviewRun pressed = host.run(given);
    ASSERT_EQ(pressed.exitStatus, 0) << pressed.err;
    EXPECT_EQ(pressed.out.substr(0, preview::plainScreenText(shown).size()), preview::plainScreenText(shown));
    const std::string live = lastLiveScreen(typed);
    const std::string drawn = "\x1b[H" + preview::ansiScreenText(shown, preview::TerminalColours::k16);
    const bool cursorShown = page.screen()[web::kScreenBytes - 2] != web::kNoCursor;
    EXPECT_EQ(cursorShown ? live : withoutCursor(live), cursorShown ? drawn : withoutCursor(drawn));
  }
  // The last key: "call nowhere", which 4DOS does not find, and the prompt.
  const std::string last = preview::plainScreenText(screenOf(page.screen()));
  EXPECT_NE(last.find("\nc:\\main.btm [28]  Unknown command \"nowhere\"══════╝\n\nc:\\>\n"), std::string::npos)
      << last;
}

}  // namespace
}  // namespace tolva::testing
