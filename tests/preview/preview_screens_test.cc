// tolva-preview run in-process as a user runs it, on a memory disk: the
// screens it shows for batch programs and for descriptions, the keys, the
// warnings and the statuses.
#include <gtest/gtest.h>

#include "preview/invocation/preview_options.h"
#include "preview/modes/help_text.h"
#include "tests/e2e/e2e_support.h"
#include "tests/generator/worked_example.h"
#include "tests/preview/preview_support.h"

namespace tolva::testing {
namespace {

// The rows are keyed by their number on the screen, counted from 0, and the worked example and the
// description test share this one expected screen. The widest text, "Edit a document", has 15
// characters; a blank and a border on each side make the box 19 wide, from column 30 to 48. Its
// height is the two choices plus six rows: two borders, two blank rows, the title and the rule, so
// 8 rows, from 8 to 15.
const std::string kWorkedExampleScreen = screenText({
    {8, "                              ╔═════════════════╗"},
    {9, "                              ║                 ║"},
    {10, "                              ║     Programs    ║"},
    {11, "                              ║ ─────────────── ║"},
    {12, "                              ║ Edit a document ║"},
    {13, "                              ║ Leave the menu  ║"},
    {14, "                              ║                 ║"},
    {15, "                              ╚═════════════════╝"},
});

// A name that ends in .btm is read as a finished batch program, so this run shows what the screen
// reading makes of known bytes, with no compiling of a description in between.
TEST(PreviewScreen, WorkedExampleFromTheBatchProgram) {
  MemoryHost dir;
  const std::string program = workedExampleProgram();
  // The size is asserted before the run: if the fixture changes, the test stops here instead of
  // failing later with a screen that is hard to compare.
  ASSERT_EQ(program.size(), 493u);
  dir.write("programs.btm", program);
  const PreviewRun run = dir.run({"programs.btm", "--text"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, kWorkedExampleScreen);
  EXPECT_EQ(run.err, "");
}

// FILE is given without its extension and main.mnu is found for it. The screen expected is the one
// of the batch program above, so compiling a description and reading a program must lead to the
// same picture.
TEST(PreviewScreen, DescriptionIsCompiledInMemoryAsTolvaCompilesIt) {
  MemoryHost dir;
  dir.write("main.mnu", kTwoChoiceMenu);
  const PreviewRun run = dir.run({"main", "--text"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, kWorkedExampleScreen);
  EXPECT_EQ(run.err, "");
  // With "main" compiled on disk there would be a main.btm in this listing as well, so the exact
  // comparison shows that the compiled program stays in memory.
  EXPECT_EQ(dir.listing(), "main.mnu\n") << "the preview writes nothing";
}

// The smallest box: one choice gives 1 + 6 = 7 rows, from 8 to 14. The rule and the inside follow
// the widest text, here "Run it" with 6 characters, not the title. "One" leaves 3 of those 6
// columns over, and they are split as one blank before it and two after it.
TEST(PreviewScreen, OneChoice) {
  MemoryHost dir;
  dir.write("one.mnu", description("1", "One", {{"Run it", "run.exe", "r"}}));
  const PreviewRun run = dir.run({"one", "--text"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, screenText({
                         {8, "                                   ┌────────┐"},
                         {9, "                                   │        │"},
                         {10, "                                   │  One   │"},
                         {11, "                                   │ ────── │"},
                         {12, "                                   │ Run it │"},
                         {13, "                                   │        │"},
                         {14, "                                   └────────┘"},
                     }));
  EXPECT_EQ(run.err, "");
}

// Each entry holds a choice's text, its command and its key, in the order description() is given
// them elsewhere here. The keys run from "a" for choice 1 to "s" for choice 19, so no two choices
// share one.
std::vector<std::vector<std::string>> nineteenChoices() {
  std::vector<std::vector<std::string>> choices;
  for (int i = 1; i <= 19; ++i) {
    // Adding an int to a character gives an int, hence the cast back to char before the
    // one-character string is made.
    choices.push_back({"Choice " + std::to_string(i), "cmd" + std::to_string(i), std::string(1, static_cast<char>('a' + i - 1))});
  }
  return choices;
}

// Nineteen choices plus the six other rows of a box make exactly the 25 rows of the screen, so a
// box that is placed or sized one row wrong shows up here at once. Border style 3 gives the single
// lines across and the double lines down.
TEST(PreviewScreen, NineteenChoicesFillTheScreenFromTopToBottom) {
  MemoryHost dir;
  dir.write("nineteen.mnu", description("3", "Nineteen", nineteenChoices()));
  const PreviewRun run = dir.run({"nineteen", "--text"});
  EXPECT_EQ(run.exitStatus, 0);
  // The box from row 0 to row 24, the title on row 2, the choices on 4 to 22.
  std::map<int, std::string> rows = {
      {0, "                                  ╓───────────╖"},
      {1, "                                  ║           ║"},
      {2, "                                  ║ Nineteen  ║"},
      {3, "                                  ║ ───────── ║"},
      {23, "                                  ║           ║"},
      {24, "                                  ╙───────────╜"},
  };
  // Choice i stands on row 3 + i, so 1 lands on row 4 and 19 on row 22. The text is padded to 10
  // columns: 9 for the widest text, "Choice 10", and one for the blank before the border. "Choice
  // 1" has 8 characters and so gets two blanks.
  for (int i = 1; i <= 19; ++i) {
    const std::string text = "Choice " + std::to_string(i);
    rows[3 + i] = "                                  ║ " + text + std::string(10 - text.size(), ' ') + "║";
  }
  // The map has to name the rows 0 to 24 without a gap by now: four at the top, nineteen from the
  // loop and two at the bottom.
  EXPECT_EQ(run.out, screenText(rows));
  EXPECT_EQ(run.err, "");
}

// A program of exactly `size` bytes: a cls, then comment lines.
std::string programOfSize(std::size_t size) {
  std::string program = "cls white on blue\r\n";
  while (program.size() + 80 <= size) program += "rem " + std::string(74, 'x') + "\r\n";
  // The last line fills up what is left; its "rem " and CR LF take 6 bytes, so at least 6 must
  // remain, as the subtraction is unsigned. For 65536 bytes, 818 full lines leave 65536 - 19 -
  // 65440 = 77 bytes, so 71 letters are added; for 65535 it is 70.
  program += "rem " + std::string(size - program.size() - 6, 'y') + "\r\n";
  return program;
}

// The limit is tested from both sides, with 65536 bytes refused and 65535 run. The refusal is a
// warning and not a failure of the preview, so the status stays 0. The screen names the program in
// lower case, as 4DOS does, while the warning names the file as it was given.
TEST(PreviewScreen, ProgramOf64KBytesOrMoreRunsNotAtAll) {
  MemoryHost dir;
  const std::string big = programOfSize(65536);
  // The helper's arithmetic is checked first, since one byte fewer would turn this into the other
  // case.
  ASSERT_EQ(big.size(), 65536u);
  dir.write("BIG.BTM", big);
  const PreviewRun run = dir.run({"BIG.BTM", "--text"});
  EXPECT_EQ(run.exitStatus, 0);
  // No cls: the message on the screen as it was, then nothing.
  // Then, as after any batch program, 4DOS's prompt below a blank row.
  EXPECT_EQ(run.out, screenText({{0, "c:\\big.btm [0]  Out of memory \"c:\\big.btm\""}, {2, "c:\\>"}}));
  // Just the start of the error output is compared, so this test does not depend on what else may
  // be warned about such a program.
  EXPECT_TRUE(run.err.starts_with("BIG.BTM: warning: the batch program is 65536 bytes, and 4DOS refuses one of 64K "
                                  "(65536) bytes or more with \"Out of memory\" [too-large]\n"))
      << run.err;

  // One byte less and the program runs: its cls clears the screen and the comments print nothing,
  // so the cursor is still on row 0 and the prompt comes on row 1. In the refused case the message
  // used row 0, which moves the prompt to row 2.
  dir.write("fits.btm", programOfSize(65535));
  const PreviewRun fits = dir.run({"fits.btm", "--text"});
  EXPECT_EQ(fits.out, screenText({{1, "c:\\>"}}));
  EXPECT_EQ(fits.err.find("Out of memory"), std::string::npos) << fits.err;
}

TEST(PreviewScreen, LineOver511BytesIsSplitAndItsRestRunsAsALineOfItsOwn) {
  MemoryHost dir;
  // The two letters show where the cut falls. "scrput 3 0 white on black " takes 26 bytes, so the
  // first 511 bytes hold 485 of the 500 L; the rest is 15 L and 100 T, 115 bytes in total.
  const std::string text = std::string(500, 'L') + std::string(100, 'T');
  dir.write("long.btm", "cls white on black\r\nscrput 3 0 white on black " + text +
                            "\r\nscrput 9 0 white on black After\r\nscrput 99 0 white on black Off\r\ninkey %%k\r\n");
  // On row 0 the message has 34 characters before the quoted command, so 46 more fit: 15 L and 31
  // T. The other 69 T and the closing quote wrap to row 1, and the usage message for row 99
  // follows on row 2. The scrput texts land on rows 3 and 9 without moving the cursor that the
  // messages use.
  const PreviewRun run = dir.run({"long.btm", "--text"});
  EXPECT_EQ(run.exitStatus, 0);
  // The first 511 bytes are a scrput cut at column 79; the other 115 are an
  // unknown command, counted as a line of their own, as is each line after them.
  EXPECT_EQ(run.out, screenText({
                         {0, "c:\\long.btm [3]  Unknown command \"" + std::string(15, 'L') + std::string(31, 'T')},
                         {1, std::string(69, 'T') + "\""},
                         {2, "c:\\long.btm [5]  Usage : SCRPUT row col [BRI][BLI] fg ON [BRI] bg text"},
                         {3, std::string(80, 'L')},
                         {9, "After"},
                     }));
  // Column 512 is the first byte after the cut, and column 27 the first character of the text. Of
  // the 485 characters drawn from column 0, 80 fit on the row, so 405 are reported as not shown.
  // The warning quotes the first 40 characters of a long text and then three dots.
  EXPECT_EQ(run.err,
            "long.btm:2:512: warning: the line is 626 bytes long: 4DOS runs its first 511 bytes as one line and the rest "
            "as a line of its own [long-line]\n"
            "long.btm:2:27: warning: the text \"" + std::string(40, 'L') +
                "...\" runs past column 79: 4DOS does not show its last 405 characters [past-the-edge]\n"
                "long.btm:4:1: warning: 4DOS refuses this scrput and shows nothing of \"Off\": row 99 is off the screen "
                "(rows 0 to 24) [off-screen]\n");
}

// A box needs 4 columns more than its widest text, so this title asks for 94 of the 80 there are.
// The box, title, rule, choice and cursor position are refused one by one, and each refusal prints
// a usage message, but the user gets a single warning at the line that causes them.
TEST(PreviewScreen, NinetyCharacterTitleShowsNothingButUsageMessages) {
  MemoryHost dir;
  // The halves differ in case, so a title cut at the wrong place would be told apart from a whole
  // one if part of it reached the screen.
  const std::string title = std::string(45, 'T') + std::string(45, 't');
  dir.write("wide.mnu", description("4", title, {{"Go", "go.exe", "g"}}));
  const PreviewRun run = dir.run({"wide", "--text"});
  EXPECT_EQ(run.exitStatus, 0);
  const std::string scrput = "Usage : SCRPUT row col [BRI][BLI] fg ON [BRI] bg text";
  EXPECT_EQ(run.out, screenText({
                         // The path 4DOS knows the program by, in lower case.
                         {0, "c:\\wide.btm [3]  Usage : DRAWBOX top left bottom right style [BRI][BLI] fg ON [B"},
                         {1, "RI] bg [FILL bg] [SHA] [ZOOM]"},
                         {2, "c:\\wide.btm [4]  " + scrput},
                         {3, "c:\\wide.btm [5]  " + scrput},
                         {4, "c:\\wide.btm [6]  " + scrput},
                         {5, "c:\\wide.btm [7]  Usage : SCREEN row col [text]"},
                     }));
  // One warning at the title's line: the cause of the five refusals.
  EXPECT_EQ(run.err,
            "wide.mnu:8:1: warning: the title is 90 characters wide, the widest text of the menu, so the box is 94 "
            "columns wide, more than the 80 of the screen (texts of up to 76 characters fit): 4DOS refuses the box, "
            "the title, the rule, the text of choice 1 and the cursor's place below the menu (batch lines 3, 4, 5, 6 "
            "and 7) [box-too-wide]\n");
}

// What --echo on adds when batch echo shows lines over the menu.
constexpr std::string_view kEchoNote =
    "batch echo is on, as typed at the 4DOS prompt, so 4DOS shows each line it runs over the menu; to start the menu "
    "without the echo, run it from a batch file that turns echo off first (in AUTOEXEC.BAT: @echo off, then the "
    "menu's name), set BatchEcho=No in 4DOS.INI, or start 4DOS as 4dos //BatchEcho=No";

// The files are run on a copy of the examples folder. Lines are echoed one below the other from
// row 0, because scrput and drawbox leave the cursor where it is. The box starts on row 6, so the
// first six echoes miss it and the last three write over its upper rows.
TEST(PreviewEcho, DemoTypedAtThePromptEchoesEveryLineOverTheMenu) {
  // The echo of cls is cleared by cls itself; each later line is echoed at
  // the cursor in the colours of the cells it lands on, inkey's after
  // expansion inside the box, and the key wait sits at the next row's start.
  const PreviewRun run = runOnCopyOf(TOLVA_SOURCE_DIR "/examples", {"demo", "--echo", "on", "--text"});
  // demoBoxRows() takes the text that stands on the key row inside the box. Here that is the
  // echoed inkey line, whose doubled percent sign has already become a single one; the test of a
  // key press passes the key itself.
  EXPECT_EQ(run.exitStatus, 0);
  // Over the box's top, what echo showed; from row 9 the box itself.
  std::map<int, std::string> rows = demoBoxRows("inkey %menuevar");
  // Where an echo is shorter than the row, what the box drew stays visible behind it. On row 6 the
  // echo has 42 characters, columns 0 to 41, so the border survives from column 42 to its corner
  // in column 50. On row 8 the echo is 13 long and ends before the box begins in column 28,
  // leaving that row of the box whole.
  const std::map<int, std::string> echoed = {
      {0, "drawbox 6  28  16  50 2 bright yellow on blue fill blue"},
      {1, "scrput 8  35 bright white on blue Main Menu"},
      {2, "scrput 9  30 bright white on blue ───────────────────"},
      {3, "scrput 10  30 bright white on blue W  WordPerfect"},
      {4, "scrput 11  30 bright white on blue L  Lotus 1-2-3"},
      {5, "scrput 12  30 bright white on blue N  Norton Commander"},
      {6, "scrput 13  30 bright white on blue D  Doom════════╗"},
      {7, "scrput 14  30 bright white on blue X  Exit to DOS ║"},
      {8, "screen 15  30               ║      Main Menu      ║"},
  };
  // The assignment has to replace rows that demoBoxRows() filled already, since rows 6 to 8 belong
  // to both; an insert would keep the plain box there.
  for (const auto& [row, text] : echoed) rows[row] = text;
  EXPECT_EQ(run.out, screenText(rows));
  // A note, no warning, says how to start the menu cleanly.
  EXPECT_EQ(run.err, "demo.mnu: note: " + std::string(kEchoNote) + "\n");
  // No option and --echo off must give the same screen. The search for "drawbox" then makes sure
  // that this common screen is really the one without echoed lines.
  const PreviewRun off = runOnCopyOf(TOLVA_SOURCE_DIR "/examples", {"demo", "--echo", "off", "--text"});
  const PreviewRun byDefault = runOnCopyOf(TOLVA_SOURCE_DIR "/examples", {"demo", "--text"});
  EXPECT_EQ(off.out, byDefault.out);
  EXPECT_EQ(byDefault.out.find("drawbox"), std::string::npos);
}

// Each program silences part of its lines, so the rows tell exactly which ones were echoed. Since
// at least one line shows in each of them, the note about the echo is expected throughout.
TEST(PreviewEcho, AtSignAndEchoOffSilenceIt) {
  struct Case {
    std::string program;
    std::map<int, std::string> rows;
  };
  // In the second program "echo off" still appears, because echo is on when that line is read, and
  // the scrput after it is silent. In the third "echo on" does not appear, as echo is still off
  // then; the lines after it do. In the last one %k is b, so the ELSE branch runs, and "echo B"
  // gives two rows: the echoed line and its output.
  const std::vector<Case> cases = {
      {"@cls\r\nscrput 2 1 white on black A\r\n@inkey %%k\r\n", {{0, "scrput 2 1 white on black A"}, {2, " A"}}},
      {"cls\r\necho off\r\nscrput 2 1 white on black A\r\ninkey %%k\r\n", {{0, "echo off"}, {2, " A"}}},
      {"@echo off\r\necho on\r\nset k=x\r\ninkey %%k\r\n", {{0, "set k=x"}, {1, "inkey %k"}}},
      // IFF as written, then only the branch that runs; ELSE is never echoed,
      // ENDIFF where the branch before it runs into it.
      {"@set k=b\r\niff \"%k\" == \"a\" then\r\n  echo A\r\nelse\r\n  echo B\r\nendiff\r\n@inkey %%k\r\n",
       {{0, "iff \"%k\" == \"a\" then"}, {1, "echo B"}, {2, "B"}, {3, "endiff"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    MemoryHost dir;
    dir.write("e.btm", c.program);
    const PreviewRun run = dir.run({"e.btm", "--echo", "on", "--text"});
    EXPECT_EQ(run.out, screenText(c.rows));
    EXPECT_EQ(run.err, "e.btm: note: " + std::string(kEchoNote) + "\n");
  }
  // This disk is empty, yet the complaint is about the option's value and not about the absent
  // e.btm: the command line is judged before FILE is read.
  MemoryHost dir;
  const PreviewRun bad = dir.run({"e.btm", "--echo", "yes"});
  EXPECT_EQ(bad.exitStatus, 1);
  EXPECT_TRUE(bad.err.starts_with("tolva-preview: --echo takes on or off, not yes\n")) << bad.err;
}

// What < > | ^ and back-quotes in a shown text do, each as 4DOS shows it
// and each warned.
TEST(PreviewShownText, RedirectionsPipesAndQuotesAsIn4Dos) {
  // A row that is absent from a case has to be blank. That is how a scrput that was not run at
  // all, as with "<beta>" or the lone back-quote, is told from one that still shows the text
  // before the sign.
  struct Case {
    std::string text;  // of "scrput 4 2 white on black TEXT", line 2
    std::map<int, std::string> rows;
    std::string warning;
    // The part before the text, "scrput 4 2 white on black ", has 26 characters, so the text
    // starts in column 27. For "Save > b" the sign is its sixth character, hence 32. Cases without
    // a warning leave the 0, which is then not used.
    int column = 0;  // of the warning's cause
  };
  // The hint closes the warnings for < > | and ^, before the code in square brackets. The
  // back-quote warning goes without it, because there the quote itself is the cause.
  const std::string asWritten = " (in back-quotes, `...`, 4DOS shows < > | ^ as written)";
  // The shown text starts in column 2, so it has two blanks before it in the expected rows.
  // Messages and the pause text come out on row 0, because cls put the cursor there and scrput
  // does not move it.
  const std::vector<Case> cases = {
      {"<beta>", {{0, "c:\\t.btm [2]  File not found \"c:\\beta\""}},
       "4DOS reads \"<beta\" in \"scrput 4 2 white on black <beta>\" as input from the file c:\\beta: where there is "
       "none, as the preview takes it, it shows \"File not found\" and runs nothing of the command" + asWritten +
           " [redirection]",
       27},
      {"Save > b", {{4, "  Save"}},
       "4DOS reads \"> b\" in \"scrput 4 2 white on black Save > b\" as output to the file c:\\b, which it creates "
       "empty each time the line runs (the preview creates no file); scrput still shows the text before it" + asWritten +
           " [redirection]",
       32},
      {"Cut | Paste", {{0, "c:\\t.btm [2]  Unknown command \"Paste\""}, {4, "  Cut"}},
       "4DOS reads the \"|\" in \"scrput 4 2 white on black Cut | Paste\" as a pipe: it runs \"Paste\" as a command of "
       "its own, which it does not know (Unknown command \"Paste\")" + asWritten + " [pipe]",
       31},
      {"Hello ^ bye", {{0, "c:\\t.btm [2]  Unknown command \"bye\""}, {4, "  Hello"}},
       "4DOS reads the \"^\" after \"scrput 4 2 white on black Hello\" as the end of the command: it runs \"bye\" as a "
       "command of its own, which it does not know (Unknown command \"bye\")" + asWritten + " [caret]",
       33},
      // A command 4DOS has runs; in a program written by hand it may be meant
      // (a description's text is warned: ACaretInAMenuTextIsWarnedWhateverFollowsIt).
      {"Games ^ cd\\games", {{4, "  Games"}}, ""},
      {"Hello ^ pause", {{0, "Press any key when ready..."}, {4, "  Hello"}}, ""},
      {"Save > nul", {{4, "  Save"}},
       "4DOS reads \"> nul\" in \"scrput 4 2 white on black Save > nul\" as output to the device NUL, which discards "
       "it (no file is created); scrput still shows the text before it" + asWritten + " [redirection]",
       32},
      {"It`s", {{0, "c:\\t.btm [2]  No closing quote"}},
       "the command \"scrput 4 2 white on black It`s\" has a back-quote with no other to close it: 4DOS shows \"No "
       "closing quote\" and does not run it [back-quote]",
       29},
      {"`<a> | b ^ c`", {{4, "  <a> | b ^ c"}}, ""},
      {"Tab\there", {{4, "  Tab here"}}, ""},  // a tab shows as one blank
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MemoryHost dir;
    dir.write("t.btm", "cls white on black\r\nscrput 4 2 white on black " + c.text + "\r\ninkey %%k\r\n");
    const PreviewRun run = dir.run({"t.btm", "--text"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, screenText(c.rows));
    // The whole error output is compared, so a case fails on a second warning as well as on a
    // different one; a case with an empty warning demands silence.
    EXPECT_EQ(run.err, c.warning.empty() ? "" : "t.btm:2:" + std::to_string(c.column) + ": warning: " + c.warning + "\n");
    // "Save > b" would create b on a DOS machine, so the listing must still hold the program alone
    // after the run.
    EXPECT_EQ(dir.listing(), "t.btm\n") << "the preview creates no file";
  }
}

// In contrast to scrput, which still shows the text before a redirection, echo and screen lose
// theirs to the file. "Shown" is the one text without a redirection and so the one row expected;
// it also proves that the program went on after the first redirected line.
TEST(PreviewShownText, RedirectedOutputOfEchoAndScreenGoesToTheFile) {
  MemoryHost dir;
  dir.write("t.btm", "cls white on black\r\necho Hi > out\r\nscreen 3 0 Shown\r\nscreen 5 0 Hidden >> log\r\ninkey %%k\r\n");
  const PreviewRun run = dir.run({"t.btm", "--text"});
  EXPECT_EQ(run.out, screenText({{3, "Shown"}}));
  EXPECT_NE(run.err.find("t.btm:2:9: warning: 4DOS reads \"> out\" in \"echo Hi > out\" as output to the file c:\\out"),
            std::string::npos) << run.err;
  EXPECT_NE(run.err.find("t.btm:4:19: warning: 4DOS reads \">> log\" in \"screen 5 0 Hidden >> log\" as output to the file "
                         "c:\\log, which it creates if it is not there (the preview creates no file); the text goes "
                         "into the file, not onto the screen"),
            std::string::npos) << run.err;
  // Neither out, written with >, nor log, appended to with >>, may turn up on the disk.
  EXPECT_EQ(dir.listing(), "t.btm\n");
}

// The text sent to NUL does not move the cursor either, so "Shown" lands on row 0 and not on row
// 1. CON is matched without a blank after the > and in capitals, next to nul in small letters.
TEST(PreviewShownText, OutputToADeviceCreatesNoFile) {
  // NUL discards the text, CON is the screen; neither is a file.
  MemoryHost dir;
  dir.write("t.btm", "cls white on black\r\necho Bye > nul\r\necho Shown >CON\r\ninkey %%k\r\n");
  const PreviewRun run = dir.run({"t.btm", "--text"});
  EXPECT_EQ(run.out, screenText({{0, "Shown"}}));
  // This ending holds the code and the line break too, so the two expected warnings below can
  // simply be joined to it.
  const std::string asWritten = " (in back-quotes, `...`, 4DOS shows < > | ^ as written) [redirection]\n";
  EXPECT_EQ(run.err, "t.btm:2:10: warning: 4DOS reads \"> nul\" in \"echo Bye > nul\" as output to the device NUL, "
                     "which discards it (no file is created); the text does not appear on the screen" + asWritten +
                     "t.btm:3:12: warning: 4DOS reads \">CON\" in \"echo Shown >CON\" as output to the device CON, the "
                     "screen (no file is created)" + asWritten);
  EXPECT_EQ(dir.listing(), "t.btm\n");
}

// One program has the three commands side by side. "Hidden" and the y of echo go into their pipes
// and stay off the screen, while "Cut" is drawn on row 5 although a pipe follows it.
TEST(PreviewShownText, APipeTakesTheTextOfScreenAndEchoButNotOfScrput) {
  // scrput writes to the screen itself; screen and echo write TTY output, which goes into the pipe.
  MemoryHost dir;
  dir.write("t.btm", "cls white on black\r\nscreen 3 0 Hidden | more\r\necho y | del x\r\n"
                     "scrput 5 0 white on black Cut | Paste\r\ninkey %%k\r\n");
  // more and Paste are reported as unknown commands, and del, a command 4DOS has, prints nothing,
  // so the two messages stand on rows 3 and 4 directly below each other. Their numbers, [2] and
  // [4], are those of the lines with the pipe.
  const PreviewRun run = dir.run({"t.btm", "--text"});
  // The messages start where screen put the cursor.
  EXPECT_EQ(run.out, screenText({{3, "c:\\t.btm [2]  Unknown command \"more\""},
                                 {4, "c:\\t.btm [4]  Unknown command \"Paste\""},
                                 {5, "Cut"}}));
  EXPECT_NE(run.err.find("t.btm:2:19: warning: 4DOS reads the \"|\" in \"screen 3 0 Hidden | more\" as a pipe, and the "
                         "text goes into it, not onto the screen: it runs \"more\" as a command of its own"),
            std::string::npos) << run.err;
  EXPECT_NE(run.err.find("t.btm:3:8: warning: 4DOS reads the \"|\" in \"echo y | del x\" as a pipe: it runs \"del x\" as "
                         "a command of its own, with the text as its input, not on the screen"),
            std::string::npos) << run.err;
}

// The text colours become "bright white on red on blue" in the program: 4DOS stops after the first
// complete pair and takes "on blue" as text. The box keeps the size made for the 5 characters of
// "Title", so the longer texts start in column 38 as planned and run over the right border in
// column 44.
TEST(PreviewShownText, AColourOfMoreWordsRunsIntoTheText) {
  MemoryHost dir;
  dir.write("col.mnu", description("1", "Title", {{"Go", "go.exe", "g"}},
                                   {"white", "black", "bright white on red", "blue", "yellow", "blue"}));
  const PreviewRun run = dir.run({"col", "--text"});
  EXPECT_EQ(run.out, screenText({
                         {8, "                                    ┌───────┐"},
                         {9, "                                    │       │"},
                         {10, "                                    │ on blue Title"},
                         {11, "                                    │ on blue ─────"},
                         {12, "                                    │ on blue Go"},
                         {13, "                                    │       │"},
                         {14, "                                    └───────┘"},
                     }));
  const std::string warning =
      ": the colour words run on: 4DOS takes \"bright white on red\" as the colours and shows the words after them, "
      "\"on blue\", as the start of the text (a colour line of the description has more words than one colour) "
      "[colour-run-on]\n";
  // One warning, at the colour line of the description that has the words.
  EXPECT_EQ(run.err, "col.mnu:3:1: warning" + warning);
}

// The unknown command after the caret is warned about, but it must not appear in the answer for
// the key.
TEST(PreviewShownText, TheRestAfterACaretIsNoKeyPressCommand) {
  // The rest of a text runs each time the menu is drawn, not as a key's
  // command: an unbound key still just draws the menu again.
  MemoryHost dir;
  dir.write("caret.mnu", description("1", "Menu", {{"Hello ^ bye", "go.exe", "g"}}));
  const PreviewRun run = dir.run({"caret", "--key", "z"});
  // The answer is compared as a whole, so a mention of "bye" as something the key runs would fail
  // here.
  EXPECT_EQ(run.out, "Key z: 4DOS beeps and draws the menu again\n");
  EXPECT_NE(run.err.find("Unknown command \"bye\""), std::string::npos) << run.err;
}

// The hand-written "Games ^ cd\games" above gives no warning, since a caret there may be meant. In
// a description the same sign stands in the text of a choice, so it is warned about even when what
// follows is a command 4DOS knows.
TEST(PreviewShownText, ACaretInAMenuTextIsWarnedWhateverFollowsIt) {
  // "quit" is a command 4DOS has: the menu ends as soon as it is drawn.
  MemoryHost dir;
  dir.write("save.mnu", description("1", "Menu", {{"Save ^ quit", "save.exe", "s"}}));
  const PreviewRun run = dir.run({"save", "--text"});
  EXPECT_EQ(run.err,
            "save.mnu: warning: the batch program ends without waiting for a key; the screen is shown as it is at its "
            "end [never-waits]\n"
            "save.mnu:9:6: warning: 4DOS reads the \"^\" after \"scrput 12  34 yellow on blue Save\" as the end of the "
            "command: it runs \"quit\" as a command of its own (in back-quotes, `...`, 4DOS shows < > | ^ as written) "
            "[caret]\n");
}

// The answer names the whole command line, then how the program goes on, and then just the
// commands whose output the preview cannot know. For "cd \games ^ doom ^ cd \" that is doom alone,
// as cd is one of 4DOS's own.
TEST(PreviewKey, WhatFollowsACaretOrAPipeInACommandIsTheAuthorsNextCommand) {
  // In a choice's command "^" ends a command as the author means it, after
  // ECHO too: the next one is a program on the DOS machine (found there or
  // not, which only --drive can tell) or one of 4DOS's own, never an
  // "Unknown command". A "|" after ECHO pipes the text into the next one.
  const std::filesystem::path dir = TOLVA_SOURCE_DIR "/tests/preview/menus";
  // The endings are put together from these three pieces, so a case shows at a glance which of
  // them apply; atPause belongs to the one choice that stops at a pause.
  const std::string prompt = ", then the batch program ends: 4DOS is back at its prompt";
  const std::string notShown = "; the preview does not show the output of ";
  const std::string atPause = "; the screen is 4DOS's at the pause, where a further --key goes on";
  // What the commands print decides where the prompt goes. "Starting" fills row 15 and leaves the
  // cursor on row 16, so the prompt comes on row 17; when nothing is printed, the cursor stays on
  // row 15 and the prompt is on row 16.
  struct Case {
    std::string key;
    std::string said;
    std::string shown;  // what the commands print, at the start of the box's bottom row
    std::map<int, std::string> below;  // the rows below the box
  };
  const std::vector<Case> cases = {
      {"d", "Key d: 4DOS runs: echo Starting ^ doom.exe" + prompt + notShown + "doom.exe", "Starting",
       {{17, "c:\\>"}}},
      {"e", "Key e: 4DOS runs: edit c:\\autoexec.bat ^ echo Done ^ pause (4DOS waits for any key at the pause)" +
                prompt + notShown + "edit c:\\autoexec.bat" + atPause,
       "Done", {{16, "Press any key when ready..."}}},
      {"g", "Key g: 4DOS runs: cd \\games ^ doom ^ cd \\" + prompt + notShown + "doom", "", {{16, "c:\\>"}}},
      {"y", "Key y: 4DOS runs: echo y | del c:\\temp\\*.*" + prompt + notShown + "del c:\\temp\\*.*", "",
       {{16, "c:\\>"}}},
  };
  // The one warning, told whichever key is asked about, and without one.
  const std::string warning =
      "commands.mnu:16:8: warning: 4DOS reads the \"|\" in \"echo y | del c:\\temp\\*.*\" as a pipe: it runs "
      "\"del c:\\temp\\*.*\" as a command of its own, with the text as its input, not on the screen (in back-quotes, "
      "`...`, 4DOS shows < > | ^ as written) [pipe]\n";
  // The key list is asked for first, without any --key, to show that the warning comes from the
  // description itself and not from a key being tried.
  EXPECT_EQ(runOnCopyOf(dir, {"commands.mnu", "--keys"}).err, warning);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const PreviewRun run = runOnCopyOf(dir, {"commands.mnu", "--key", c.key, "--text"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err, warning);
    // The pressed key is echoed on row 14, inside the box, and ends that line, so the output
    // starts at column 0 of row 15, beside the bottom border. It is padded to 30 columns because
    // the box starts in column 30: "Starting" is followed by 22 blanks.
    std::map<int, std::string> rows = {
        {6, "                              ╔══════════════════╗"},
        {7, "                              ║                  ║"},
        {8, "                              ║     Commands     ║"},
        {9, "                              ║ ──────────────── ║"},
        {10, "                              ║ D  Doom          ║"},
        {11, "                              ║ E  Edit autoexec ║"},
        {12, "                              ║ Y  Empty temp    ║"},
        {13, "                              ║ G  Games         ║"},
        {14, "                              ║ " + c.key + "                ║"},
        {15, c.shown + std::string(30 - c.shown.size(), ' ') + "╚══════════════════╝"},
    };
    // The rows below start at 16 and so never meet a row listed above. That matters, as inserting
    // a range into a map keeps the entry that is there already.
    rows.insert(c.below.begin(), c.below.end());
    EXPECT_EQ(run.out, screenText(rows) + c.said + "\n");
  }
}

// Each menu is built to trigger one warning and no other, since the error output is compared in
// full. A new case therefore needs a menu that is free of faults apart from the one it is about.
TEST(PreviewWarnings, EachWarningFromAMenuThatTriggersIt) {
  struct Case {
    std::string name;
    std::string file;      // what is written
    std::string contents;
    std::string warning;   // the one line expected on standard error
  };
  // At 520 characters this is over the 511-byte limit by itself; with "  echo " before it the line
  // has the 527 bytes named in the warning.
  const std::string longText(520, 'L');
  const std::vector<Case> cases = {
      {"box off the screen", "wide.mnu", description("2", "Wide", {{std::string(78, 'x'), "x.exe", "x"}}),
       "wide.mnu:9:1: warning: this choice's text is 78 characters wide, the widest text of the menu, so the box is 82 "
       "columns wide, more than the 80 of the screen (texts of up to 76 characters fit): 4DOS refuses the box "
       "(batch line 3) [box-too-wide]"},
      {"title off the screen", "cut.btm",
       ":m\r\ncls white on black\r\nscrput 30 10 yellow on blue Title\r\ninkey %%k\r\n",
       "cut.btm:3:1: warning: 4DOS refuses this scrput and shows nothing of \"Title\": row 30 is off the screen (rows 0 "
       "to 24) [off-screen]"},
      {"choice past the right edge", "edge.btm",
       "cls white on black\r\nscrput 12 70 yellow on blue A long choice text\r\ninkey %%k\r\n",
       "edge.btm:2:29: warning: the text \"A long choice text\" runs past column 79: 4DOS does not show its last 8 "
       "characters [past-the-edge]"},
      {"line over 511 bytes", "long.btm",
       "cls white on black\r\ninkey %%k\r\niff \"%k\" == \"a\" then\r\n  echo " + longText +
           "\r\nendiff\r\n",
       "long.btm:4:512: warning: the line is 527 bytes long: 4DOS runs its first 511 bytes as one line and the rest as a "
       "line of its own [long-line]"},
      {"title over 511 bytes", "long.mnu", description("1", std::string(520, 'T'), {{"Go", "go.exe", "g"}}),
       "long.mnu:8:1: warning: the title is 520 characters wide, the widest text of the menu, so the box is 524 "
       "columns wide, more than the 80 of the screen (texts of up to 76 characters fit); and the title is 520 "
       "characters long, which makes batch lines 4 and 5 longer than the 511 bytes 4DOS reads as one line: 4DOS "
       "runs the first 511 bytes of each and then the rest as a line of its own: 4DOS refuses the box, the title, "
       "the rule, the text of choice 1 and the cursor's place below the menu (batch lines 3, 4, 5, 6 and 7) "
       "[box-too-wide]"},
      {"percent sign in a choice", "pct.mnu", description("1", "Sure", {{"100% sure", "go.exe", "g"}}),
       "pct.mnu:9:1: warning: the text \"100% sure\" has a percent sign: 4DOS shows \"100 sure\" (write %% for one "
       "percent sign) [percent-sign]"},
      {"an environment variable in a choice", "path.mnu", description("1", "Path", {{"Path: %PATH%", "go.exe", "g"}}),
       "path.mnu:9:1: warning: the text \"Path: %PATH%\" shows the variable PATH: 4DOS puts its value there when the "
       "DOS machine's environment has one (PATH and COMSPEC always do), else nothing; the preview cannot know it and "
       "shows \"Path:\" (write %% for a percent sign meant as text) [dos-value]"},
      {"an internal variable in a choice", "date.mnu", description("1", "Date", {{"Today %_date", "go.exe", "g"}}),
       "date.mnu:9:1: warning: the text \"Today %_date\" shows 4DOS's internal variable _DATE: 4DOS puts its value "
       "there (such as the date, or the exit code of the last program); the preview cannot know it and shows "
       "\"Today\" [dos-value]"},
      {"a variable function the preview does not evaluate", "eval.mnu",
       description("1", "Eval", {{"Sum %@eval[1+1]", "go.exe", "g"}}),
       "eval.mnu:9:1: warning: the text \"Sum %@eval[1+1]\" uses the variable function @EVAL, which the preview does "
       "not evaluate: 4DOS shows its result there; the preview shows \"Sum\" [dos-value]"},
      {"a shown text longer than 80 characters", "cut.mnu",
       description("1", "Cut", {{"Go", "go.exe", "g"}, {"Short" + std::string(80, ' ') + "hidden", "go.exe", "h"}}),
       "cut.mnu:12:1: warning: the text of choice 2 has 91 characters in the description; tolva keeps its first 80, as "
       "the box cannot be wider than the screen [text-cut]"},
      {"keys that differ only in case", "case.mnu",
       description("1", "Case", {{"Small", "small.exe", "a"}, {"Capital", "capital.exe", "A"}}),
       "case.mnu:14:1: warning: the key \"A\" differs only in case from the key \"a\" of line 11: 4DOS compares keys "
       "without regard to case, so this choice can never be chosen [key-taken-first]"},
      {"a key no key press gives", "f1.mnu", description("1", "Help", {{"Help", "help.exe", "F1"}}),
       "f1.mnu:11:1: warning: no key press gives \"F1\", so this choice can never be chosen: the key F1 is stored as "
       "@59: write @59 [no-such-key]"},
      {"a key written with a leading zero", "zero.mnu", description("1", "Help", {{"Help", "help.exe", "@059"}}),
       "zero.mnu:11:1: warning: no key press gives \"@059\", so this choice can never be chosen: F1 is stored as @59, "
       "without leading zeros: write @59 [no-such-key]"},
      {"the scan code of Esc", "esc.mnu", description("1", "Out", {{"Out", "out.exe", "@1"}}),
       "esc.mnu:11:1: warning: no key press gives \"@1\", so this choice can never be chosen: 1 is the scan code of "
       "Esc, but 4DOS stores Esc as the character 27 (Esc): write that character on the key line [no-such-key]"},
      {"a key with a blank inside", "blank.mnu", description("1", "Blank", {{"Blank", "b.exe", "x y"}}),
       "blank.mnu:11:1: warning: no key press gives \"x y\", so this choice can never be chosen: a key press stores one "
       "character, or @ and a key code [no-such-key]"},
      {"a bad box colour, at its colour line", "box.mnu",
       description("1", "Menu", {{"Go", "go.exe", "g"}}, {"white", "black", "yellow", "blue", "white", "purple"}),
       "box.mnu:6:1: warning: 4DOS refuses this drawbox and draws no box: \"purple\" is not a colour [bad-colour]"},
      {"a colour word read by three letters, at its colour line", "grey.mnu",
       description("1", "Menu", {{"Go", "go.exe", "g"}}, {"Grey", "black", "yellow", "blue", "white", "blue"}),
       "grey.mnu:1:1: warning: 4DOS reads the colour \"Grey\" as green: it looks only at the first three letters "
       "[colour-misread]"},
      {"UTF-8 text", "utf8.mnu", description("1", "Men\xc3\xbc", {{"Go", "go.exe", "g"}}),
       "utf8.mnu:8:1: warning: this line is UTF-8 text, but 4DOS reads each byte as a character of code page 437: it "
       "shows \"Menü\" as \"Men├╝\", and sizes the box by bytes (5 bytes for 4 characters); save the description in "
       "code page 437 [utf-8]"},
      {"a byte-order mark", "bom.mnu", "\xef\xbb\xbf" + description("1", "Menu", {{"Go", "go.exe", "g"}}),
       "bom.mnu:1:1: warning: the description starts with a UTF-8 byte-order mark (the bytes EF BB BF), which 4DOS "
       "reads as the first three characters of the screen colour, \"∩╗┐white\", and so refuses the cls: save the "
       "description without a byte-order mark, in code page 437 [byte-order-mark]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryHost dir;
    dir.write(c.file, c.contents);
    // A warning alone leaves the status at 0, so the screen and the warning can be had without the
    // run counting as failed.
    const PreviewRun shown = dir.run({c.file, "--text"});
    EXPECT_EQ(shown.exitStatus, 0);
    EXPECT_EQ(shown.err, c.warning + "\n");
    // The same run with --strict must differ in nothing but the status, which is 2, apart from the
    // 1 used for runs that fail. The equal output shows that a strict run still prints its screen.
    const PreviewRun strict = dir.run({c.file, "--text", "--strict"});
    EXPECT_EQ(strict.exitStatus, 2);
    EXPECT_EQ(strict.out, shown.out);
  }
}

// --strict turns a warning into status 2, so status 0 and the empty error output confirm each
// other in these runs.
TEST(PreviewWarnings, CleanMenusGiveNone) {
  // The name with and without its extension must find the same description.
  for (const std::string name : {"demo", "demo.mnu"}) {
    const PreviewRun run = runOnCopyOf(TOLVA_SOURCE_DIR "/examples", {name, "--text", "--strict"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("Main Menu"), std::string::npos);
  }
  MemoryHost dir;
  // These are the right spellings of two mistakes from the table above: a doubled percent sign
  // where one is to be shown, and @59 for the key F1.
  dir.write("keys.mnu", description("2", "Keys", {{"Percent: 100%% sure", "go.exe", "g"}, {"Help", "help.exe", "@59"}}));
  const PreviewRun run = dir.run({"keys", "--text", "--strict"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("Percent: 100% sure"), std::string::npos);
  // Code page 437 text: "Menü" and "Größe" as a DOS editor saves them.
  dir.write("cp437.mnu", description("1", "Men\x81", {{"Gr\x94\xe1" "e", "go.exe", "g"}}));
  // The bytes 81, 94 and E1 are ü, ö and ß in code page 437. The literal above is split before its
  // last "e" because a hex escape goes on for as long as hex digits follow, and e is one. The
  // output is searched for the same words in UTF-8, so the conversion of the shown text is tested
  // too.
  const PreviewRun cp437 = dir.run({"cp437", "--text", "--strict"});
  EXPECT_EQ(cp437.exitStatus, 0);
  EXPECT_EQ(cp437.err, "");
  EXPECT_NE(cp437.out.find("Menü"), std::string::npos);
  EXPECT_NE(cp437.out.find("Größe"), std::string::npos);
  // Punctuation keys: "other keys" is shown by a key that passes no test
  // and upsets none ("!" is bound, a double quote would end the quotes).
  // The one warning is of a text, not a key: 4DOS drops the comma that starts it.
  const PreviewRun punct = runOnCopyOf(TOLVA_SOURCE_DIR "/tests/preview/menus", {"punct.mnu", "--keys"});
  EXPECT_EQ(punct.exitStatus, 0);
  // The file has many punctuation keys, and an exact comparison makes sure that none of them is
  // taken for a key that cannot be pressed.
  EXPECT_EQ(punct.err, "punct.mnu:21:1: warning: 4DOS takes the comma that starts the text \",  Comma\" for a "
                       "separator and drops it with the blanks after it: it shows \"Comma\" [leading-comma]\n");
  EXPECT_NE(punct.out.find("other keys  any other key, such as #  4DOS beeps and draws the menu again"),
            std::string::npos) << punct.out;
}

// Functions the preview can evaluate give no warning, unlike @EVAL in the table above, which is
// why --strict still ends with 0. One stands in the title and one in a choice, so both texts are
// covered.
TEST(PreviewScreen, VariableFunctionsShowTheirResultAsIn4Dos) {
  MemoryHost dir;
  dir.write("upper.mnu", description("1", "%@upper[main] menu", {{"%@repeat[*,3] Go", "go.exe", "g"}}));
  const PreviewRun run = dir.run({"upper", "--text", "--strict"});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_NE(run.out.find("MAIN menu"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("*** Go"), std::string::npos) << run.out;
}

// The cases cover a program on the disk, whose output is said not to be shown, one of 4DOS's own
// commands, quit, without that remark, and keys no choice uses, given as a character, a name and a
// stored code. The code @59 is answered by the name of its key, F1.
TEST(PreviewKey, TellsWhatAKeyPressDoes) {
  struct Case {
    std::string key;
    std::string said;
  };
  const std::vector<Case> cases = {
      {"E", "Key E: 4DOS runs: edit letter.txt, then the batch program ends: 4DOS is back at its prompt; the "
            "preview does not show the output of edit letter.txt"},
      {"q", "Key q: 4DOS runs: quit, then the batch program ends: 4DOS is back at its prompt"},
      {"x", "Key x: 4DOS beeps and draws the menu again"},
      {"Enter", "Key Enter: 4DOS beeps and draws the menu again"},
      {"@59", "Key F1: 4DOS beeps and draws the menu again"},
  };
  MemoryHost dir;
  dir.write("main.mnu", kTwoChoiceMenu);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const PreviewRun run = dir.run({"main", "--key", c.key});
    EXPECT_EQ(run.exitStatus, 0);
    // Without --text the answer is the whole output, with no screen before it.
    EXPECT_EQ(run.out, c.said + "\n");
    EXPECT_EQ(run.err, "");
  }
}

// The capital letter works like the small one, and the answer repeats the key as it was given. In
// the second command just doom.exe is named as not shown, since both cd commands belong to 4DOS.
TEST(PreviewKey, UpperCasePressOfALowerCaseKeyRunsItsCommand) {
  const PreviewRun run = runOnCopyOf(TOLVA_SOURCE_DIR "/examples", {"demo", "--key", "W"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, "Key W: 4DOS runs: c:\\wp51\\wp.exe, then the batch program ends: 4DOS is back at its "
                     "prompt; the preview does not show the output of c:\\wp51\\wp.exe\n");
  const PreviewRun doom = runOnCopyOf(TOLVA_SOURCE_DIR "/examples", {"demo", "--key", "D"});
  EXPECT_EQ(doom.out, "Key D: 4DOS runs: cd c:\\doom ^ doom.exe ^ cd \\, then the batch program ends: 4DOS is back "
                      "at its prompt; the preview does not show the output of doom.exe\n");
}

TEST(PreviewKey, TheScreenAfterAKeyIsTheOne4DosLeaves) {
  // INKEY echoes the key at its cursor, inside the box, and ends the line;
  // the program then runs the choice's command and ends.
  const PreviewRun run = runOnCopyOf(TOLVA_SOURCE_DIR "/examples", {"demo", "--key", "w", "--text"});
  EXPECT_EQ(run.exitStatus, 0);
  // 4DOS's prompt when the program ends, a row below the cursor.
  std::map<int, std::string> rows = demoBoxRows("w");
  // The box ends on row 16. The key is echoed on row 15 and ends the line there, the command adds
  // nothing the preview knows, and the prompt leaves row 16 to the border and comes on row 17.
  rows[17] = "c:\\>";
  EXPECT_EQ(run.out, screenText(rows) + "Key w: 4DOS runs: c:\\wp51\\wp.exe, then the batch program ends: 4DOS is "
                                        "back at its prompt; the preview does not show the output of c:\\wp51\\wp.exe\n");
  EXPECT_EQ(run.err, "");
}

// Three spellings meet here: the choice is stored under @59, the key is asked for as "f1", and the
// answer says "F1". The line break at the start of the expected ending shows that the screen comes
// before the answer.
TEST(PreviewKey, ExtendedKeyByNameAndTextScreenBeforeTheAnswer) {
  MemoryHost dir;
  dir.write("help.mnu", description("1", "Help", {{"Help", "help.exe", "@59"}}));
  const PreviewRun run = dir.run({"help", "--key", "f1", "--text"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_TRUE(run.out.ends_with("\nKey F1: 4DOS runs: help.exe, then the batch program ends: 4DOS is back at its "
                                "prompt; the preview does not show the output of help.exe\n"))
      << run.out;
  EXPECT_NE(run.out.find("│ Help │"), std::string::npos) << run.out;
}

// A folder of the host, blanks and long names in it, is no DOS name: only
// the name that becomes the DOS name is held to DOS's rules, and where it
// breaks one the preview says which.
TEST(PreviewScreen, FileIsOneArgumentAndOnlyItsNameIsADosName) {
  // One sound description is used under four names, so what differs between the runs is the name
  // and nothing in the contents.
  const std::string kMenu = description("2", "Programs", {{"Edit a document", "edit letter.txt", "E"}});
  MemoryHost dir;
  dir.write("my menus/Long folder name.d/Main.mnu", kMenu);
  dir.write("my menus/a b.mnu", kMenu);
  dir.write("my menus/abcdefghi.mnu", kMenu);
  // The folder has blanks and far more than 8 characters, which is accepted. The file is stored as
  // Main.mnu, and both "main" and "MAIN.MNU" find it, so neither case nor a left-out extension
  // matters.
  for (const std::string file : {"my menus/Long folder name.d/main", "my menus/Long folder name.d/MAIN.MNU"}) {
    SCOPED_TRACE(file);
    const PreviewRun run = dir.run({file, "--keys"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("4DOS runs: edit letter.txt"), std::string::npos) << run.out;
  }
  // The name itself is held to the rules, and the explanation names FILE.
  const PreviewRun blank = dir.run({"my menus/a b.mnu"});
  EXPECT_EQ(blank.exitStatus, 1);
  // The explanation has to start a line of its own, hence the line break at the front of the
  // searched text, and it repeats the path as it was given, folder included.
  EXPECT_NE(blank.err.find("\nmy menus/a b.mnu: error: the name holds a blank"), std::string::npos) << blank.err;
  const PreviewRun longName = dir.run({"my menus/abcdefghi.mnu"});
  // "abcdefghi" has 9 characters where DOS takes 8 before the dot. The message tolva itself gives
  // is expected as well as the explanation.
  EXPECT_EQ(longName.exitStatus, 1);
  EXPECT_NE(longName.err.find("Bad file name in line 0"), std::string::npos) << longName.err;
  EXPECT_NE(longName.err.find("\nmy menus/abcdefghi.mnu: error: \"abcdefghi.mnu\" has 9 characters before its dot"),
            std::string::npos)
      << longName.err;
}

// 4DOS refuses a batch program of 64K bytes or more; the preview reads at
// most 65536 bytes of one, and of one it compiles keeps no more, and says so.
TEST(PreviewScreen, ReadsNoMoreThan4DosTakesAndSaysHowLargeTheProgramIs) {
  // The three sizes are the last one accepted, the first one refused, and one far above the
  // reading limit. Just the last gets the words about the first 65536 bytes, since at exactly
  // 65536 nothing is left unread.
  MemoryHost dir;
  // These two lines take 35 bytes. With the 2 bytes of the final CR LF, a program of 65535 bytes
  // needs 65498 letters in between.
  const std::string start = ":menulabel\r\n   cls white on black\r\n";
  struct Case {
    std::size_t size;
    std::string warning;  // empty: none
  };
  const Case cases[] = {
      {65535, ""},
      {65536, "big.btm: warning: the batch program is 65536 bytes, and 4DOS refuses one of 64K (65536) bytes or more with "
              "\"Out of memory\" [too-large]"},
      {1000000, "big.btm: warning: the batch program is 1000000 bytes, and 4DOS refuses one of 64K (65536) bytes or more "
                "with \"Out of memory\"; only its first 65536 bytes were read [too-large]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    dir.write("big.btm", start + std::string(c.size - start.size() - 2, 'r') + "\r\n");
    const PreviewRun run = dir.run({"big.btm", "--text"});
    EXPECT_EQ(run.exitStatus, 0);
    const bool warned = run.err.find(c.warning + "\n") != std::string::npos;
    // For a case without a warning the search above looks for a bare line break, which proves
    // nothing. That case therefore asks that no warning about the program as a whole is there,
    // recognised by the missing line number after the file name.
    EXPECT_TRUE(c.warning.empty() ? run.err.find("big.btm: warning") == std::string::npos : warned) << run.err;
  }

  // A description whose program is larger: the size is that of the program
  // tolva writes.
  dir.write("long.mnu", description("2", std::string(300000, 'T'), {{"Go", "go.exe", "g"}}));
  // tolva itself compiles the description here, to learn the true size of the program it writes.
  // The preview keeps just the first part of its own compiled copy, yet must report this full
  // size.
  ASSERT_EQ(dir.tolva("long"), 0);
  const std::string size = std::to_string(dir.read("long.btm").size());
  // "long" now has both a description and a batch program on the disk. The warning names long.mnu,
  // so the description is the one that was taken.
  const PreviewRun compiled = dir.run({"long", "--text"});
  EXPECT_EQ(compiled.exitStatus, 0);
  EXPECT_NE(compiled.err.find("long.mnu: warning: the batch program is " + size +
                              " bytes, and 4DOS refuses one of 64K (65536) bytes or more with \"Out of memory\"; "
                              "only its first 65536 bytes were read [too-large]\n"),
            std::string::npos)
      << compiled.err;
}

// Failures end with status 1, be it a description tolva refuses, a file that is not there, an
// unknown key or a wrong command line. The runs share one disk, so the listing at the end speaks
// for them together.
TEST(PreviewFailures, NothingToPreviewExitsWithOne) {
  MemoryHost dir;
  dir.write("bad.mnu", description("7", "Bad", {{"Go", "go.exe", "g"}}));
  const PreviewRun rejected = dir.run({"bad", "--text"});
  EXPECT_EQ(rejected.exitStatus, 1);
  EXPECT_EQ(rejected.out, "");
  // tolva's report, then where and how to fix it.
  EXPECT_EQ(rejected.err, "\nBorder style must be in the range 1-4\n\n\n" + reportText("STOP", "1F4A:00A2") +
                              "\nbad.mnu:7:1: error: line 7, the border style, holds \"7\"; the border style is 1, 2, "
                              "3 or 4 alone on the line (1 single lines, 2 double, 3 single across and double down, "
                              "4 double across and single down) [border-style]\n");

  // Lines ending in LF alone are one line to tolva.
  std::string unixText = description("1", "Unix", {{"Go", "go.exe", "g"}});
  std::erase(unixText, '\r');
  dir.write("unix.mnu", unixText);
  const PreviewRun unix = dir.run({"unix", "--text"});
  EXPECT_EQ(unix.exitStatus, 1);
  EXPECT_EQ(unix.err, "\nIncorrect number of lines for proper format\n\n\n" + reportText("STOP", "1F4A:00A2") +
                          "\nunix.mnu:1:6: error: the lines end in LF alone, as Linux editors save them, and "
                          "tolva ends a line only at CR LF (or CR), so it reads the 11 lines an editor shows from "
                          "here on as one line. Convert the file with \"unix2dos unix.mnu\", or save it with DOS "
                          "line ends (CR LF) from the editor [line-ends]\n");

  // The extension .btm asks for a batch program, so the message is about a file that cannot be
  // read.
  const PreviewRun missing = dir.run({"gone.btm"});
  EXPECT_EQ(missing.exitStatus, 1);
  EXPECT_EQ(missing.err, "tolva-preview: cannot read gone.btm: File not found\n");

  // The same name without an extension asks for a description, and the message says instead that
  // there is none.
  const PreviewRun noDescription = dir.run({"gone"});
  EXPECT_EQ(noDescription.exitStatus, 1);
  EXPECT_EQ(noDescription.err, "tolva-preview: no description gone (tolva would ask for another name)\n");

  // The description is one tolva refuses, as the first run showed, but the message looked for is
  // about the key name.
  const PreviewRun badKey = dir.run({"bad", "--key", "Hyper"});
  EXPECT_EQ(badKey.exitStatus, 1);
  EXPECT_NE(badKey.err.find("no key is called Hyper"), std::string::npos);

  const PreviewRun usage = dir.run({"a", "b"});
  EXPECT_EQ(usage.exitStatus, 1);
  EXPECT_EQ(usage.err, "tolva-preview: give only one FILE\n" + std::string(preview::kUsage));
  // The comparison above uses the constant itself and would pass whatever it says. This one spells
  // out the first usage line, so a change of the options shown there has to be made here too.
  EXPECT_TRUE(usage.err.find("\nusage: tolva-preview FILE [--key K]... [--keys] [--echo on|off] [--text | "
                             "--html OUT.html] [--strict]\n") != std::string::npos);
  // /? and -? ask for the usage too, as they ask tolva and Windows programs.
  for (const std::string ask : {"--help", "-h", "/?", "-?"}) {
    const PreviewRun help = dir.run({ask});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_EQ(help.out, std::string(preview::kUsage) + std::string(preview::kPreviewHelp)) << ask;
  }
  // Just the two descriptions written by the test are left: no refused or failed run may leave a
  // batch program or a page behind.
  EXPECT_EQ(dir.listing(), "bad.mnu\nunix.mnu\n");
}

}  // namespace
}  // namespace tolva::testing
