// tolva-preview --live without a terminal: keys as a terminal sends them,
// read from memory, and the frames drawn for them (the status rows under
// the screen, the bell). What needs a real terminal is in
// tests/e2e/live_preview_test.cc.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/memory_keyboard.h"
#include "tests/preview/live_menus.h"
#include "tests/preview/preview_support.h"

namespace tolva::testing {
namespace {

const std::string kLeave(1, '\0');  // Ctrl-Space

// tolva-preview --live main on a window of this size, given these reads.
PreviewRun runLive(std::deque<std::string> reads, TerminalSize window = {30, 200}) {
  MemoryHost host;
  writeLiveMenus(host);
  host.openKeyboard = [&] {
    auto keyboard = std::make_unique<MemoryKeyboard>();
    keyboard->reads = reads;
    keyboard->window = window;
    return keyboard;
  };
  return host.run({"--live", "main"});
}

// Row row of the status, as drawn.
std::string statusRow(int row, std::string_view text) {
  return "\x1b[" + std::to_string(row) + ";1H\x1b[0m" + std::string(text) + "\x1b[K";
}

// Where each text is found in out, each after the one before; npos from the
// first that is not.
std::vector<std::size_t> placesInOrder(const std::string& out, const std::vector<std::string>& texts) {
  std::vector<std::size_t> places;
  std::size_t from = 0;
  for (const std::string& text : texts) {
    from = from == std::string::npos ? from : out.find(text, from);
    places.push_back(from);
  }
  return places;
}

TEST(LivePreviewFrames, AnswersEachKeyAsTheTerminalSendsIt) {
  const PreviewRun run = runLive({"x", "\x1b[A", "\x1b[29~", "\x1bOP", " ", "q", kLeave});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> told = {
      statusRow(26, "Menu c:\\main.btm. Ctrl-Space leaves the live preview.") +
          statusRow(27, "c:\\main.btm waits for a key."),
      "\a", statusRow(27, "Key x: 4DOS beeps and draws the menu again."),
      // An arrow key from the terminal is the PC's Up, which no choice takes.
      "\a", statusRow(27, "Key Up (@72): 4DOS beeps and draws the menu again."),
      statusRow(27, "The terminal sent ESC [ 2 9 ~, a key a PC keyboard does not have; nothing was pressed."),
      statusRow(26, "A key starts c:\\main.btm again. Ctrl-Space leaves the live preview.") +
          statusRow(27, "Key F1 (@59): 4DOS runs: help.exe. c:\\main.btm ends: 4DOS is back at its prompt. The "
                        "preview does not show the output of help.exe."),
      statusRow(27, "c:\\main.btm waits for a key."),
      statusRow(27, "Key q: 4DOS runs: quit. c:\\main.btm ends: 4DOS is back at its prompt."),
  };
  const std::vector<std::size_t> places = placesInOrder(run.out, told);
  for (std::size_t i = 0; i < told.size(); ++i) EXPECT_NE(places[i], std::string::npos) << told[i];
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\a'), 2) << "a beep for x and for Up only";
  // Below the status when it leaves, for whatever the terminal shows next.
  EXPECT_TRUE(run.out.ends_with("\x1b[0m\x1b[28;1H\n"));
}

// The status: the menu line, what the key did over as many rows as the
// window's width needs, cut between words, then the warnings in the rows
// left, each cut to the width.
TEST(LivePreviewFrames, TheStatusFitsTheWindow) {
  const PreviewRun run = runLive({"m", kLeave}, {30, 80});
  ASSERT_EQ(run.exitStatus, 0);
  const std::string warning = "main.mnu:28:1: warning: the text \"got %who\" shows the variable WHO: 4DOS puts it";  // 80 characters
  EXPECT_NE(run.out.find(statusRow(27, "Key m: 4DOS runs: call nowhere (4DOS finds no nowhere: no such program (.com,") +
                         statusRow(28, ".exe, .btm or .bat) in c:\\, and no PATH is set (give --path)). c:\\main.btm "
                                       "ends:") +
                         statusRow(29, "4DOS is back at its prompt.") + statusRow(30, warning) + "\x1b[J\x1b[H"),
            std::string::npos)
      << run.out.substr(run.out.find("Key m"), 400);
  EXPECT_TRUE(run.out.ends_with("\x1b[0m\x1b[30;1H\n"));
}

TEST(LivePreviewFrames, RefusesWithoutATerminalOrOnOneTooSmall) {
  MemoryHost host;
  writeLiveMenus(host);
  const PreviewRun piped = host.run({"--live", "main"});
  EXPECT_EQ(piped.exitStatus, 1);
  EXPECT_EQ(piped.out, "");
  EXPECT_EQ(piped.err, "tolva-preview: --live needs a terminal: standard input and standard output must both be one\n");

  const PreviewRun small = runLive({kLeave}, {26, 80});
  EXPECT_EQ(small.exitStatus, 1);
  EXPECT_EQ(small.out, "");
  EXPECT_EQ(small.err, "tolva-preview: --live needs a terminal of at least 80 columns and 27 rows (the screen and its "
                       "status line); this one has 80 columns and 26 rows\n");
}

}  // namespace
}  // namespace tolva::testing
