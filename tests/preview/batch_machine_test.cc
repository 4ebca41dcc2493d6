// The machine and its commands against small programs: what lands in which cell,
// what is refused, and where control goes.
#include "preview/machine/key_press_run.h"

#include <gtest/gtest.h>

#include "preview/screen/screen_text.h"
#include "tests/support/dos_text.h"

namespace tolva::preview {
namespace {

using testing::dosText;

// Gives the warnings as finished lines, each with its line number. Tests compare the whole list,
// so an extra warning fails them just as a missing one does.
std::vector<std::string> warningTexts(const KeyPressRun& batch) {
  std::vector<std::string> texts;
  for (const Warning& warning : batch.machine().warnings()) texts.push_back(warningLine(warning));
  return texts;
}

TEST(Drawbox, FrameBytesOfEachStyleAtInclusiveCorners) {
  struct Case {
    int style;
    std::uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
  };
  // Style 3 takes its horizontal byte from style 1 and its vertical from style 2, and style 4 does
  // the reverse. Style 7 draws the same frame as style 1, and style 0 uses one byte for every
  // part.
  const Case cases[] = {
      {1, 0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3}, {2, 0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA},
      {3, 0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA}, {4, 0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3},
      {7, 0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3}, {0, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    KeyPressRun batch(dosText({"drawbox 2 3 5 9 " + std::to_string(c.style) + " bright white on blue"}), "T.BTM");
    // False means that the program ended without waiting for a key; the screen keeps what was
    // drawn.
    EXPECT_FALSE(batch.runToKeyWait());
    const Screen& screen = batch.machine().screen();
    EXPECT_EQ(screen.at(2, 3).character, c.topLeft);
    EXPECT_EQ(screen.at(2, 9).character, c.topRight);
    EXPECT_EQ(screen.at(5, 3).character, c.bottomLeft);
    EXPECT_EQ(screen.at(5, 9).character, c.bottomRight);
    EXPECT_EQ(screen.at(2, 4).character, c.horizontal);
    EXPECT_EQ(screen.at(5, 8).character, c.horizontal);
    EXPECT_EQ(screen.at(3, 3).character, c.vertical);
    EXPECT_EQ(screen.at(4, 9).character, c.vertical);
    // The background is in the high four bits and the foreground in the low four: blue 1 and
    // bright white 15 give 0x1F.
    EXPECT_EQ(screen.at(2, 3).attribute, 0x1F);
    // The corners belong to the box, so the first cells left alone are column 10, after right edge
    // 9, and row 6, after bottom edge 5.
    EXPECT_EQ(screen.at(2, 10).character, ' ');
    EXPECT_EQ(screen.at(6, 3).character, ' ');
  }
}

TEST(Drawbox, FillClearsTheRectangleInBlackOnTheFillColour) {
  KeyPressRun batch(dosText({"cls white on red", "scrput 3 5 white on red X", "drawbox 2 3 5 9 1 white on blue fill green",
                                  "drawbox 10 10 12 12 1 white on blue"}),
                         "T.BTM");
  batch.runToKeyWait();
  // This cell held the X put there before the box, so the fill erases characters as well as
  // colours. Its attribute 0x20 is green 2 behind black 0.
  EXPECT_EQ(batch.machine().screen().at(3, 5).character, ' ');
  EXPECT_EQ(batch.machine().screen().at(3, 5).attribute, 0x20);
  // Row 1 lies above the box and keeps the 0x47 of the first cls, red 4 behind white 7.
  EXPECT_EQ(batch.machine().screen().at(1, 5).attribute, 0x47);
  // Without FILL the inside stays as it was.
  EXPECT_EQ(batch.machine().screen().at(11, 11).attribute, 0x47);
}

TEST(Drawbox, ShadowDarkensTheRowBelowAndTwoColumnsRight) {
  KeyPressRun batch(dosText({"cls white on blue", "drawbox 2 3 5 9 1 white on blue shadow"}), "T.BTM");
  batch.runToKeyWait();
  const Screen& screen = batch.machine().screen();
  // The box covers rows 2 to 5 and columns 3 to 9. Moved by one row and two columns, its shadow
  // starts at row 3 and column 5, so it shows in row 6 from column 5 to 11 and beside the right
  // edge from row 3 on. Cells (6, 4) and (2, 10) lie just outside it and keep 0x17.
  EXPECT_EQ(screen.at(6, 5).attribute, 0x08);
  EXPECT_EQ(screen.at(6, 4).attribute, 0x17);
  EXPECT_EQ(screen.at(3, 10).attribute, 0x08);
  EXPECT_EQ(screen.at(6, 11).attribute, 0x08);
  EXPECT_EQ(screen.at(2, 10).attribute, 0x17);
}

TEST(Drawbox, OffScreenCornerOrBadColourIsRefusedAndDrawsNothing) {
  struct Case {
    std::string command;
    std::string warning;
  };
  const std::string refused = "line 2: 4DOS refuses this drawbox and draws no box: ";
  // Row 25 and column 80 are the first ones past a screen of 25 rows and 80 columns, so these
  // cases test the very edge.
  const Case cases[] = {
      {"drawbox -1 30 15 48 2 white on blue", refused + "row -1 is off the screen (rows 0 to 24)"},
      {"drawbox 8 30 25 48 2 white on blue", refused + "row 25 is off the screen (rows 0 to 24)"},
      {"drawbox 8 30 15 80 2 white on blue", refused + "column 80 is off the screen (columns 0 to 79)"},
      {"drawbox 8 30 15 48 2 purple on blue", refused + "\"purple\" is not a colour"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    KeyPressRun batch(dosText({"cls white on black", c.command}), "MENU.BTM");
    batch.runToKeyWait();
    // This cell would be on the frame in all four cases, as the top left corner or, for the box
    // from row -1, on its left side.
    EXPECT_EQ(batch.machine().screen().at(8, 30).character, ' ');
    EXPECT_EQ(warningTexts(batch), std::vector<std::string>{c.warning});
    // The refusal also prints a usage message on the screen, headed by the program's name and the
    // line in brackets; the first 22 characters reach as far as the blank after the colon.
    EXPECT_EQ(plainScreenText(batch.machine().screen()).substr(0, 22), "MENU.BTM [2]  Usage : ");
  }
}

TEST(Drawbox, NineNineNineCentres) {
  KeyPressRun batch(dosText({"drawbox 999 999 4 10 1 white on blue"}), "T.BTM");
  batch.runToKeyWait();
  EXPECT_EQ(batch.machine().screen().at(10, 35).character, 0xDA);  // (24-4)/2, (80-10)/2
  // With 999 for both positions the next two numbers are a height and a width, not a corner: 10 +
  // 4 = 14 and 35 + 10 = 45.
  EXPECT_EQ(batch.machine().screen().at(14, 45).character, 0xD9);
}

TEST(Scrput, RelativeCentredAndCutAtTheRightEdge) {
  KeyPressRun batch(dosText({"cls white on black", "screen 5 10", "scrput +1 -2 yellow on blue AB",
                                  "scrput 999 999 white on black Centre", "scrput 0,76 white on black Cut off",
                                  "scrput 2 0 white on black `  kept  `  "}),
                         "T.BTM");
  batch.runToKeyWait();
  const std::string text = plainScreenText(batch.machine().screen());
  const Screen& screen = batch.machine().screen();
  // Signed numbers count from the cursor, which the screen command left at row 5, column 10: 5 + 1
  // = 6 and 10 - 2 = 8.
  EXPECT_EQ(screen.at(6, 8).character, 'A');
  // Yellow without bright is colour 6, on blue 1.
  EXPECT_EQ(screen.at(6, 8).attribute, 0x16);
  // The middle row is 24 / 2 = 12, and six letters start at (80 - 6) / 2 = 37.
  EXPECT_EQ(screen.at(12, 37).character, 'C');
  // From column 76 only four of the seven characters fit, so column 79 holds the blank of "Cut
  // off" and the word "off" is lost.
  EXPECT_EQ(screen.at(0, 79).character, ' ');
  EXPECT_EQ(screen.at(0, 78).character, 't');
  // The back quotes keep the blanks inside them: two before the word put k in column 2, and the
  // word ends in column 5.
  EXPECT_EQ(screen.at(2, 6).character, ' ');
  EXPECT_EQ(screen.at(2, 2).character, 'k');
  EXPECT_EQ(warningTexts(batch), std::vector<std::string>{
                                     "line 5: the text \"Cut off\" runs past column 79: 4DOS does not show its last 3 "
                                     "characters"});
}

TEST(Cls, BareClsIsWhiteOnBlackAndABadColourLeavesTheScreen) {
  KeyPressRun batch(dosText({"cls yellow on blue", "cls", "scrput 1 1 white on red X", "cls gray on black"}), "T.BTM");
  batch.runToKeyWait();
  // The last cls is refused before it clears anything, so the 0x07 of the bare cls and the X
  // written after it are both still there.
  EXPECT_EQ(batch.machine().screen().at(0, 0).attribute, 0x07);
  EXPECT_EQ(batch.machine().screen().at(1, 1).character, 'X');
  EXPECT_EQ(warningTexts(batch), std::vector<std::string>{
                                     "line 4: 4DOS refuses this cls and leaves the screen as it was: \"gray\" is not a "
                                     "colour"});
}

TEST(Cls, AColourWordReadByItsFirstThreeLettersIsWarnedAbout) {
  KeyPressRun batch(dosText({"cls Grey on Blueish"}), "T.BTM");
  batch.runToKeyWait();
  // "Gre" is taken as green 2 and "Blu" as blue 1, which gives 0x12. The word "gray" in the test
  // above begins with no colour's three letters and is refused.
  EXPECT_EQ(batch.machine().screen().at(0, 0).attribute, 0x12);
  EXPECT_EQ(warningTexts(batch),
            (std::vector<std::string>{
                "line 1: 4DOS reads the colour \"Grey\" as green: it looks only at the first three letters",
                "line 1: 4DOS reads the colour \"Blueish\" as blue: it looks only at the first three letters"}));
}

TEST(Iff, ComparesWithoutCaseAndSkipsNestedBlocks) {
  // The outer comparison lets both a and A in, and the inner one parts them by character code, 97
  // against 65. For B the whole first block is skipped, and the else and endiff nested in it must
  // not be taken for those of the outer iff.
  const std::string batchText = dosText({
      "inkey %%k",
      "iff \"%k\" == \"a\" then",
      "  iff \"%@ascii[%k]\" == \"97\" then",
      "    small",
      "  else",
      "    capital",
      "  endiff",
      "elseiff \"%k\" == \"b\" then",
      "  bee",
      "else",
      "  other ^ beep",
      "endiff",
      "after",
  });
  struct Case {
    std::string key;
    std::vector<std::string> commands;
    int beeps;
  };
  // The caret splits one line into two commands, and each is reported by itself; the iff, else and
  // endiff lines are not reported.
  const Case cases[] = {
      {"a", {"small", "after"}, 0},
      {"A", {"capital", "after"}, 0},
      {"B", {"bee", "after"}, 0},
      {"z", {"other", "beep", "after"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    KeyPressRun batch(batchText, "T.BTM");
    ASSERT_TRUE(batch.runToKeyWait());
    EXPECT_EQ(batch.machine().waitingLine(), 1);
    const PressOutcome outcome = batch.press(c.key);
    std::vector<std::string> commands;
    for (const RunCommand& command : outcome.commands) commands.push_back(command.text);
    EXPECT_EQ(commands, c.commands);
    EXPECT_EQ(outcome.beeps, c.beeps);
    // No second inkey follows, so a single press carries each run to the end of the program.
    EXPECT_EQ(outcome.ending, PressOutcome::Ending::kEnds);
  }
}

TEST(Goto, JumpsToALabelInAnyCaseAndAMissingLabelEndsTheProgram) {
  // The label is found by its first word alone, whatever its case; the words after it on the line
  // do not count.
  KeyPressRun batch(dosText({"goto LATER", "skipped", ":later with words", "goto nowhere", "never"}), "T.BTM");
  EXPECT_FALSE(batch.runToKeyWait());
  EXPECT_EQ(warningTexts(batch),
            std::vector<std::string>{"line 4: 4DOS finds no label \"nowhere\" and ends the batch program"});
  // At the file's last line: 4DOS has read to its end for the label.
  EXPECT_EQ(plainScreenText(batch.machine().screen()).substr(0, 37), "T.BTM [5]  Label not found \"nowhere\"\n");
}

TEST(Goto, ALoopWithoutAKeyWaitIsStopped) {
  KeyPressRun batch(dosText({":top", "goto top"}), "T.BTM");
  EXPECT_FALSE(batch.runToKeyWait());
  // The endless loop has to come back as an ended run with a single warning instead of hanging the
  // caller.
  ASSERT_EQ(batch.machine().warnings().size(), 1u);
  EXPECT_NE(batch.machine().warnings()[0].text.find("without waiting for a key"), std::string::npos);
}

TEST(Inkey, KeyListRefusesOtherKeysAndThePromptIsShown) {
  KeyPressRun batch(dosText({"cls", "screen 3 0 ", "inkey /K\"yn[Esc]\" Sure?  %%answer", "said %answer"}), "T.BTM");
  ASSERT_TRUE(batch.runToKeyWait());
  EXPECT_EQ(plainScreenText(batch.machine().screen()).substr(0, 10), "\n\n\nSure?\n\n");
  EXPECT_EQ(batch.machine().screen().cursorColumn(), 6);  // one of the two blanks goes with the variable
  // A key outside the list leaves the program waiting at the same inkey, so the next press can
  // still answer it.
  EXPECT_EQ(batch.press("x").ending, PressOutcome::Ending::kNotAccepted);
  const PressOutcome yes = batch.press("Y");
  ASSERT_EQ(yes.commands.size(), 1u);
  // The list has a small y and accepts the capital, but the variable keeps the key as it was
  // pressed.
  EXPECT_EQ(yes.commands[0].text, "said Y");
}

}  // namespace
}  // namespace tolva::preview

namespace tolva::preview {
namespace {

// The text of a screen row, blanks at its end dropped.
std::string rowOf(const Screen& screen, int row) {
  std::string text;
  for (int column = 0; column < kScreenColumns; ++column) text += static_cast<char>(screen.at(row, column).character);
  // In a blank row the search finds nothing and gives npos; adding 1 wraps to 0, so the result is
  // an empty string.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(PauseAfterPrograms, AKeyPressStopsAfterEachProgramAndRunsOnWhereItStopped) {
  KeyPressRun batch(dosText({":menu", "cls", "inkey /x %%k", "iff \"%k\" == \"a\" then",
                                  "  call sub ^ echo back ^ doom.exe ^ goto menu", "endiff"}),
                         "T.BTM");
  ASSERT_TRUE(batch.runToKeyWait());
  PressRules pausing;
  pausing.pauseAfterPrograms = true;
  // Under these rules the press stops as soon as call sub has been reported, with the rest of the
  // same line still to run.
  const PressOutcome first = batch.press("a", pausing);
  EXPECT_EQ(first.ending, PressOutcome::Ending::kPaused);
  ASSERT_EQ(first.commands.size(), 1u);
  EXPECT_EQ(first.commands[0].text, "call sub");

  // The called program's screen, which the caller runs on.
  Screen called;
  called.writeTty("SUB\r\n");
  // Only the screen is replaced here; the variables and the session go back in as the machine
  // holds them.
  batch.machine().continueFrom(called, batch.machine().variables(), batch.machine().session());
  const PressOutcome second = batch.resume();
  EXPECT_EQ(second.ending, PressOutcome::Ending::kPaused);
  // The resume takes up the line after its first caret. The echo is no reason to stop, so the run
  // goes on to doom.exe and pauses there.
  ASSERT_EQ(second.commands.size(), 2u);
  EXPECT_EQ(second.commands[0].text, "echo back");
  EXPECT_EQ(second.commands[1].text, "doom.exe");
  EXPECT_EQ(rowOf(batch.machine().screen(), 0), "SUB");
  // The line end after SUB moved the cursor to row 1, which is where the echo writes.
  EXPECT_EQ(rowOf(batch.machine().screen(), 1), "back");

  const PressOutcome third = batch.resume();
  EXPECT_EQ(third.ending, PressOutcome::Ending::kWaitsAgain);
  ASSERT_EQ(third.commands.size(), 1u);
  EXPECT_EQ(third.commands[0].name, "goto");
  EXPECT_EQ(rowOf(batch.machine().screen(), 0), "") << "the menu drawn again, cleared first";
}

TEST(PauseAfterPrograms, OffAKeyPressRunsThroughAndRenewedStepsLastAnotherRun) {
  KeyPressRun batch(dosText({":menu", "inkey %%k", "call sub", "goto menu"}), "T.BTM");
  ASSERT_TRUE(batch.runToKeyWait());
  // Three steps are enough for one round from key to key, but what is left of them does not cover
  // a second, which ends as kStopped.
  batch.setStepsLeft(3);
  EXPECT_EQ(batch.press("a").ending, PressOutcome::Ending::kWaitsAgain);
  EXPECT_EQ(batch.press("a").ending, PressOutcome::Ending::kStopped);
  KeyPressRun again(dosText({":menu", "inkey %%k", "call sub", "goto menu"}), "T.BTM");
  ASSERT_TRUE(again.runToKeyWait());
  for (int press = 0; press < 3; ++press) {
    // Setting the steps again before each press gives that press a full allowance, so the same
    // loop can go round any number of times.
    again.setStepsLeft(3);
    EXPECT_EQ(again.press("a").ending, PressOutcome::Ending::kWaitsAgain);
    again.setStepsLeft(kMostSteps);
  }
}

}  // namespace
}  // namespace tolva::preview
