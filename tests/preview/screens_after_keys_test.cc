// The screen 4DOS leaves after a key, each as 4DOS was seen to leave it on
// a menu of the same lines, as --key ... --text shows it: the messages of
// the commands a key runs, the prompt when the batch program ends, a pause,
// the menus a key goes into, echo on; and what 4DOS shows before any key.
#include <gtest/gtest.h>

#include "preview/source/compile_description.h"
#include "tests/preview/preview_support.h"

namespace tolva::testing {
namespace {

// The menus 4DOS was seen running: white on blue, one box style, "Test".
std::string testMenu(const std::vector<std::vector<std::string>>& choices) {
  return description("1", "Test", choices, {"white", "blue", "white", "blue", "white", "blue"});
}

// The box of testMenu with one choice of a seven-letter text, the key
// echoed in it; its bottom row is where the key's messages start.
std::map<int, std::string> oneChoiceBox(const std::string& text, const std::string& key) {
  // The box starts at column 34 and is 12 columns wide. The text must fill exactly eight columns,
  // blanks included, as "A  Alpha" does, and the key one, or the right border comes out of line.
  const std::string left(34, ' ');
  return {
      {8, left + "┌──────────┐"},   {9, left + "│          │"},  {10, left + "│   Test   │"},
      {11, left + "│ ──────── │"},  {12, left + "│ " + text + " │"}, {13, left + "│ " + key + "        │"},
      {14, left + "└──────────┘"},
  };
}

// The rows, with those given written over them.
std::map<int, std::string> with(std::map<int, std::string> rows, const std::map<int, std::string>& over) {
  // Works on bytes, so a text may cover the blanks before a box but must not end among its border
  // characters, which take three bytes each; over() is for that. A row not yet in the map starts
  // out empty and is added.
  for (const auto& [row, text] : over) {
    std::string& line = rows[row];
    if (line.size() < text.size()) line.resize(text.size(), ' ');
    line.replace(0, text.size(), text);
  }
  return rows;
}

// The bytes of a UTF-8 box row up to a column, for a message written over
// its start: the message, then the rest of the row from that column on.
std::string over(const std::string& row, const std::string& message) {
  // The message has one byte per column, while a border character has three and starts with a byte
  // of 0xE0 or more, so the cut is found by walking the columns. The message on alpha.exe is 42
  // columns long: 34 blanks and 8 border characters give byte 34 + 8 * 3 = 58, and the last four
  // columns of the border stay. A row shorter than the message ends the walk at its end, and
  // nothing is appended.
  std::size_t at = 0;
  for (std::size_t column = 0; column < message.size() && at < row.size(); ++column) {
    at += (static_cast<unsigned char>(row[at]) >= 0xE0) ? 3 : 1;
  }
  return message + row.substr(at);
}

TEST(ScreenAfterKey, ACommandThatIsNotThereIsAnUnknownCommandAndAMissingFolderAnInvalidPath) {
  struct Case {
    std::string key;
    std::string command;
    std::string message;  // from column 0 of the row under the echoed key
  };
  const Case cases[] = {
      {"a", "alpha.exe", "c:\\t.btm [11]  Unknown command \"alpha.exe\""},
      {"g", "cd c:\\games\\doom2", "c:\\t.btm [11]  Invalid path \"c:\\games\\doom2\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    MemoryHost host;
    host.write("t.mnu", testMenu({{"A  Alpha", c.command, c.key}}));
    // The --drive option gives the preview the host's files as drive C:, so it can tell that the
    // program or the folder is not there. Without it the outcome would be unknown, as the end of
    // the copy test shows.
    const PreviewRun run = host.run({"t", "--key", c.key, "--text", "--drive", "C=."});
    std::map<int, std::string> rows = oneChoiceBox("A  Alpha", c.key);
    rows[14] = over(rows[14], c.message);
    rows[16] = "c:\\>";  // the prompt, one row below a blank row
    EXPECT_EQ(run.out, screenText(rows) + "Key " + c.key + ": 4DOS runs: " + c.command +
                           ", then the batch program ends: 4DOS is back at its prompt\n");
  }
}

TEST(ScreenAfterKey, ThePromptNamesTheFolderCurrentWhenTheProgramEnds) {
  MemoryHost host;
  host.write("t.mnu", testMenu({{"A  Alpha", "cd games ^ run.exe", "a"}}));
  // An empty file is enough, as it only has to be found: without it the key would end in an
  // unknown command.
  host.write("games/run.exe", "");
  const PreviewRun run = host.run({"t", "--key", "a", "--text", "--drive", "C=."});
  // The program runs in c:\games; what it shows the preview cannot know.
  EXPECT_EQ(run.out, screenText(with(oneChoiceBox("A  Alpha", "a"), {{15, "c:\\games>"}})) +
                         "Key a: 4DOS runs: cd games ^ run.exe, then the batch program ends: 4DOS is back at its "
                         "prompt; the preview does not show the output of run.exe\n");
}

TEST(ScreenAfterKey, PauseAsksForAKeyAndWaitsForIt) {
  MemoryHost host;
  host.write("t.mnu", testMenu({{"H  Hello", "echo Hi ^ pause", "h"}}));
  const PreviewRun run = host.run({"t", "--key", "h", "--text"});
  const std::map<int, std::string> box = oneChoiceBox("H  Hello", "h");
  // The Key line tells the whole course of the command, the end of the program included, while the
  // screen stops at the pause and has no prompt yet. The run with a second key starts with the
  // same line.
  const std::string said =
      "Key h: 4DOS runs: echo Hi ^ pause (4DOS waits for any key at the pause), then the batch program ends: 4DOS is "
      "back at its prompt; the screen is 4DOS's at the pause, where a further --key goes on\n";
  EXPECT_EQ(run.out, screenText(with(box, {{14, "Hi"}, {15, "Press any key when ready..."}})) + said);
  // Any key goes on: the line ends, and the batch program with it.
  const PreviewRun next = host.run({"t", "--key", "h", "--key", "x", "--text"});
  // The second key ends row 15, where the pause asked; the prompt leaves row 16 blank and stands
  // on 17.
  EXPECT_EQ(next.out, screenText(with(box, {{14, "Hi"}, {15, "Press any key when ready..."}, {17, "c:\\>"}})) + said +
                          "Key x: the pause takes it, and the batch program ends without running a command: 4DOS "
                          "is back at its prompt\n");
}

TEST(ScreenAfterKey, AGotoToAMissingLabelNamesItAtTheFilesLastLine) {
  MemoryHost host;
  host.write("t.mnu", testMenu({{"M  Menus", "goto menu", "m"}}));
  const auto screenWith = [](const std::string& message) {
    std::map<int, std::string> rows = oneChoiceBox("M  Menus", "m");
    rows[14] = over(rows[14], message);
    rows[16] = "c:\\>";
    return screenText(rows);
  };
  const std::string said = "Key m: 4DOS finds no label \"menu\" and the batch program ends: 4DOS is back at its prompt\n";
  EXPECT_EQ(host.run({"t", "--key", "m", "--text"}).out, screenWith("c:\\t.btm [15]  Label not found \"menu\"") + said);
  // Two lines after the last ENDIFF: 4DOS names the new last line, not the goto's.
  const preview::CompiledDescription compiled = preview::compileDescription(host.disk, "t", 65536);
  ASSERT_EQ(compiled.outcome, preview::CompiledDescription::Outcome::kCompiled);
  // Two more lines move the number in the message from 15 to 17, though the goto has stayed where
  // it was.
  host.write("t.btm", compiled.batchProgram + "rem one\r\nrem two\r\n");
  EXPECT_EQ(host.run({"t.btm", "--key", "m", "--text"}).out,
            screenWith("c:\\t.btm [17]  Label not found \"menu\"") + said);
}

// The menus of a system, called and started by name, each key pressed in
// the menu that waits, as --live presses it.
TEST(ScreenAfterKey, AKeyGoesOnIntoTheMenuItStartsAndTheNextKeyIsPressedThere) {
  MemoryHost host;
  // The same menu is started in two ways: with call, so that 4DOS comes back to main when it ends,
  // and by its name alone, so that it does not. Both lead to c:\games.btm, which games.mnu
  // describes.
  host.write("main.mnu", testMenu({{"G  Games", "call games", "g"}, {"N  Named", "games.btm", "n"}}));
  host.write("games.mnu", description("1", "Games", {{"Q  Leave", "quit", "q"}},
                                      {"white", "red", "white", "red", "white", "red"}));
  const std::string left(34, ' ');
  std::map<int, std::string> games = {
      {8, left + "┌──────────┐"},  {9, left + "│          │"},  {10, left + "│   Games  │"},
      {11, left + "│ ──────── │"}, {12, left + "│ Q  Leave │"}, {13, left + "│          │"},
      {14, left + "└──────────┘"},
  };
  // The screen is that of the menu now waiting, with no key echoed in row 13, although the Key
  // line already tells how main will end.
  EXPECT_EQ(host.run({"main", "--key", "g", "--text"}).out,
            screenText(games) + "Key g: 4DOS runs: call games (the menu c:\\games.btm comes back when it ends), then "
                                "the batch program ends: 4DOS is back at its prompt\n");
  games[13] = left + "│ q        │";
  games[15] = "c:\\>";
  // The menu main has no key q, so the second key can only have been pressed in games.
  EXPECT_EQ(host.run({"main", "--key", "g", "--key", "q", "--text"}).out,
            screenText(games) + "Key g: 4DOS runs: call games (the menu c:\\games.btm comes back when it ends), then "
                                "the batch program ends: 4DOS is back at its prompt\n"
                                "Key q: 4DOS runs: quit, then the batch program ends: 4DOS goes back to c:\\main.btm, "
                                "which called it\n");
  // Started without call, games leaves the same screen at the end; the Key lines alone show that
  // 4DOS does not go back to main.
  EXPECT_EQ(host.run({"main", "--key", "n", "--key", "q", "--text"}).out,
            screenText(games) + "Key n: 4DOS runs: games.btm, then goes on in the menu c:\\games.btm and does not come "
                                "back\nKey q: 4DOS runs: quit, then the batch program ends: 4DOS is back at its prompt\n");
}

TEST(ScreenAfterKey, CopyAndDelSayWhat4DosSaysOfFilesAndFoldersThatAreNotThere) {
  MemoryHost host;
  host.write("t.mnu", testMenu({{"C  Clone", "copy a b", "c"}, {"D  Erase", "echo y | del c:\\temp\\*.*", "d"}}));
  const std::string left(34, ' ');
  // Two choices make the box one row taller than in oneChoiceBox(). Rows 14 and 15 are left out,
  // since they hold the echoed key and the message over the bottom border, which differ between
  // the runs.
  const std::map<int, std::string> box = {
      {8, left + "┌──────────┐"},  {9, left + "│          │"},  {10, left + "│   Test   │"},
      {11, left + "│ ──────── │"}, {12, left + "│ C  Clone │"}, {13, left + "│ D  Erase │"},
  };
  const std::string bottom = left + "└──────────┘";
  const PreviewRun copy = host.run({"t", "--key", "c", "--text", "--drive", "C=."});
  EXPECT_EQ(copy.out, screenText(with(box, {{14, left + "│ c        │"},
                                            {15, over(bottom, "c:\\t.btm [12]  File not found \"c:\\a\"")},
                                            {16, "     0 files copied"},
                                            {18, "c:\\>"}})) +
                          "Key c: 4DOS runs: copy a b, then the batch program ends: 4DOS is back at its prompt\n");
  EXPECT_EQ(copy.err,
            "t.mnu:10:6: warning: 4DOS finds no c:\\a to copy, on the drive given: it copies nothing [no-such-file]\n"
            "t.mnu:13:8: warning: 4DOS reads the \"|\" in \"echo y | del c:\\temp\\*.*\" as a pipe: it runs "
            "\"del c:\\temp\\*.*\" as a command of its own, with the text as its input, not on the screen (in "
            "back-quotes, `...`, 4DOS shows < > | ^ as written) [pipe]\n"
            "t.mnu:13:14: warning: 4DOS finds no folder c:\\temp to delete c:\\temp\\*.* from, on the drive given: it "
            "deletes nothing [no-such-file]\n");
  const PreviewRun del = host.run({"t", "--key", "d", "--text", "--drive", "C=."});
  // The y that echo sends through the pipe answers the question, so no further key is needed.
  // Question and answer take 35 columns and cover just the corner of the border, at column 34.
  EXPECT_EQ(del.out, screenText(with(box, {{14, left + "│ d        │"},
                                           {15, over(bottom, "c:\\temp\\*.* : Are you sure (Y/N)? Y")},
                                           {16, "c:\\t.btm [14]  Invalid path \"c:\\temp\\*.*\""},
                                           {17, "     0 files deleted"},
                                           {19, "c:\\>"}})) +
                         "Key d: 4DOS runs: echo y | del c:\\temp\\*.*, then the batch program ends: 4DOS is back at "
                         "its prompt\n");
  // Without --drive the preview does not know the DOS machine's files, and says so.
  const PreviewRun unknown = host.run({"t", "--key", "c"});
  EXPECT_EQ(unknown.out, "Key c: 4DOS runs: copy a b, then the batch program ends: 4DOS is back at its prompt; the "
                         "preview does not show the output of copy a b\n");
}

TEST(ScreenAfterKey, WithoutEqcTheTestIsRefusedAndEveryLineOfTheBlockRuns) {
  MemoryHost host;
  host.write("xeqc.btm", dosText({"cls", "inkey %%k", "::", "iff \"%k\" eqc \"a\" then", "  echo A",
                                  "elseiff \"%k\" == \"b\" then", "  echo B", "else", "  echo other", "endiff"}));
  const PreviewRun run = host.run({"xeqc.btm", "--key", "a", "--text"});
  // The usage ends in column 80, and leaves a blank row.
  EXPECT_EQ(run.out,
            screenText({{0, "a"},
                        {1, "c:\\xeqc.btm [4]  Usage : IFF [NOT] condition THEN ^ ... [ELSE[IFF] ^ ...] ENDIFF"},
                        {3, "A"},
                        {4, "c:\\xeqc.btm [6]  Unknown command \"elseiff\""},
                        {5, "B"},
                        {6, "c:\\xeqc.btm [8]  Unknown command \"else\""},
                        {7, "other"},
                        {8, "c:\\xeqc.btm [10]  Unknown command \"endiff\""},
                        {10, "c:\\>"}}) +
                "Key a: 4DOS runs: echo A ^ echo B ^ echo other, then the batch program ends: 4DOS is back at its "
                "prompt\n");
  EXPECT_TRUE(run.err.starts_with("xeqc.btm:4:10: warning: this 4DOS has no EQC: it refuses the test with its usage "
                                  "message and runs every line of the block as a command"))
      << run.err;
}

TEST(ScreenAfterKey, ALonePercentSignIsAKey4DosTakes) {
  MemoryHost host;
  host.write("t.mnu", testMenu({{"%  Percent", "pct.exe", "%"}}));
  const PreviewRun keys = host.run({"t", "--keys"});
  EXPECT_NE(keys.out.find("11    \"%\"         %                         4DOS runs: pct.exe, then the batch program "
                          "ends"),
            std::string::npos)
      << keys.out;
  const PreviewRun run = host.run({"t", "--key", "%", "--text", "--drive", "C=."});
  EXPECT_NE(run.out.find("\nc:\\t.btm [11]  Unknown command \"pct.exe\""), std::string::npos) << run.out;
  // The box is made for the ten characters of "%  Percent", but nine are shown, which leaves one
  // more blank before the right border.
  EXPECT_NE(run.out.find("│   Percent  │"), std::string::npos) << "the text loses its percent sign: " << run.out;
}

// Before any key: a comma that starts a scrput text, a message that ends
// in column 80, a "<" with no name.
TEST(ScreenBeforeAnyKey, ACommaAnEightyColumnLineAndALoneInputRedirection) {
  MemoryHost host;
  // Exactly 80 characters: the text fills row 0, the cursor wraps to row 1, and the line end takes
  // it to row 2, where "After" appears.
  const std::string eighty = std::string(79, 'x') + "y";
  host.write("t.btm", dosText({"cls", "scrput 5 5 white on black ,  Comma", "echo " + eighty, "echo After",
                               "scrput 9 0 white on black <", "inkey %%k"}));
  const PreviewRun run = host.run({"t.btm", "--text"});
  // The scrput to row 5 runs before the echo lines, yet they start at row 0: it writes at its own
  // place and leaves the cursor alone. Row 9 stays blank, as the command with the lone "<" is not
  // run.
  EXPECT_EQ(run.out, screenText({{0, eighty}, {2, "After"}, {3, "c:\\t.btm [5]  File not found \"\""},
                                 {5, "     Comma"}}));
  EXPECT_EQ(run.err,
            "t.btm:2:27: warning: 4DOS takes the comma that starts the text \",  Comma\" for a separator and drops "
            "it with the blanks after it: it shows \"Comma\" [leading-comma]\n"
            "t.btm:5:27: warning: 4DOS reads \"<\" in \"scrput 9 0 white on black <\" as input from a file it does "
            "not name: it shows \"File not found\" and runs nothing of the command (in back-quotes, `...`, 4DOS "
            "shows < > | ^ as written) [redirection]\n");
}

// Lines 4 and 5 over 511 bytes: each is two lines in 4DOS's messages, and
// so is every line after them one higher per cut.
TEST(ScreenBeforeAnyKey, EachPartOfALineCutAt511BytesIsALineOfItsOwn) {
  MemoryHost host;
  // The start is 27 bytes long and the L's are 484, together 511, so TTTT falls just past the cut
  // and is taken for a command. Row 99 is off the screen, so scrput answers with its usage, which
  // carries the line number.
  const std::string cut = "scrput 99 0 white on black " + std::string(484, 'L') + "TTTT";
  host.write("l.btm", dosText({"cls", "rem 2", "rem 3", cut, cut, "scrput 99 0 white on black six",
                               "scrput 99 0 white on black seven", "inkey %%k"}));
  const std::string usage = "  Usage : SCRPUT row col [BRI][BLI] fg ON [BRI] bg text";
  const std::string unknown = "  Unknown command \"TTTT\"";
  EXPECT_EQ(host.run({"l.btm", "--text"}).out,
            screenText({{0, "c:\\l.btm [4]" + usage}, {1, "c:\\l.btm [5]" + unknown}, {2, "c:\\l.btm [6]" + usage},
                        {3, "c:\\l.btm [7]" + unknown}, {4, "c:\\l.btm [8]" + usage}, {5, "c:\\l.btm [9]" + usage}}));
}

TEST(ScreenAfterKey, EchoOnShowsTheTestsAsWrittenAndNothingAfterTheBranchTaken) {
  MemoryHost host;
  // Key l belongs to the second choice, so the first test has to fail before it: both tests are
  // shown, but not "write", the command of the first.
  host.write("t.mnu", testMenu({{"W  Write", "write", "w"}, {"L  Lists", "look", "l"}}));
  const PreviewRun run = host.run({"t", "--key", "l", "--echo", "on", "--text"});
  const std::string left(34, ' ');
  // The commands that draw the menu are echoed on rows 0 to 5, above the box. The screen command
  // then puts the cursor at row 14, column 36, so the inkey line is written there, over the right
  // border at column 45. Its line end takes the cursor to row 15, column 0, and the key l is
  // echoed there instead of inside the box.
  EXPECT_EQ(run.out, screenText({{0, "drawbox 8  34  15  45 1 white on blue fill blue"},
                                 {1, "scrput 10  38 white on blue Test"},
                                 {2, "scrput 11  36 white on blue ────────"},
                                 {3, "scrput 12  36 white on blue W  Write"},
                                 {4, "scrput 13  36 white on blue L  Lists"},
                                 {5, "screen 14  36"},
                                 {8, left + "┌──────────┐"},
                                 {9, left + "│          │"},
                                 {10, left + "│   Test   │"},
                                 {11, left + "│ ──────── │"},
                                 {12, left + "│ W  Write │"},
                                 {13, left + "│ L  Lists │"},
                                 {14, left + "│ inkey %menuevar"},
                                 {15, "l                                 └──────────┘"},
                                 {16, "iff \"%menuevar\" == \"w\" then"},
                                 {17, "iff \"%menuevar\" == \"l\" then"},
                                 {18, "look"},
                                 {20, "c:\\>"}}) +
                         "Key l: 4DOS runs: look, then the batch program ends: 4DOS is back at its prompt; the "
                         "preview does not show the output of look\n");
}

}  // namespace
}  // namespace tolva::testing
