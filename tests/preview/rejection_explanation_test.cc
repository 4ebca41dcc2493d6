// A description tolva refuses, explained at its line: compiled in memory by
// tolva's own run, as tolva-preview and the web page compile it.
#include "preview/source/rejection_explanation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_file_system.h"
#include "tests/support/dos_text.h"
#include "tests/support/line_edits.h"

namespace tolva::preview {
namespace {

using testing::dosText;
using testing::replaced;
using testing::with;
using testing::without;

// The lines of a good menu of three choices: header, then text, command, key.
std::vector<std::string> goodLines() {
  return {"white", "black", "yellow", "blue", "bright white", "blue", "2", "Main",
          "Write a letter", "wp.exe", "w", "Play Doom", "cd c:\\doom ^ doom.exe", "d", "Quit to DOS", "quit", "q"};
}

std::vector<std::string> header() {
  std::vector<std::string> lines = goodLines();
  lines.resize(8);
  return lines;
}

// Stores the bytes under the fixed name menu.mnu, whatever name is asked for. A test of a bad name
// therefore has no file of that name on the disk, and the message it expects is about the name
// alone.
std::string explained(const std::string& name, const std::string& bytes) {
  MemoryFileSystem disk;
  disk.files["menu.mnu"] = bytes;
  const CompiledDescription compiled = compileDescription(disk, name, 1 << 16);
  // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this helper
  // returns a string. A description that compiles is reported here, and the comparison of the
  // texts still follows.
  EXPECT_EQ(compiled.outcome, CompiledDescription::Outcome::kFailed);
  return explainedRejectionText(compiled, explainedFile(compiled));
}

// Compares the whole text of each rejection, so the order of error and note, the place and the
// wording are all fixed here. Columns count from 1 and point past leading blanks: "  doom2" is
// reported at 14:3 and " w" at 17:2, but a tab before the border style is reported at column 1,
// since it is no blank.
TEST(ExplainRejection, SaysWhereAndHowToFixEachRule) {
  struct Case {
    std::string_view what;
    std::string bytes;
    std::string want;
  };
  std::vector<std::string> manyChoices = header();
  // Twenty choices make 8 + 20 * 3 = 68 lines, which fits three lines per choice, so only their
  // number is left to refuse. The keys 0 to 19 are all different and at most two characters long,
  // which keeps the key rules out of it. Choice 20 starts at 8 + 19 * 3 + 1 = 66, the line in the
  // message.
  for (int i = 0; i < 20; ++i) manyChoices.insert(manyChoices.end(), {"Go", "go.exe", std::to_string(i)});
  // With n choices a menu has 8 + 3n lines: 11 for one choice, 65 for the 19 that are the most.
  const std::string counts = "a menu has 8 header lines and 3 per choice (11, 14, 17, ... up to 65 lines)";
  const Case cases[] = {
      {"an empty line at the end", dosText(with(goodLines(), 18, "")),
       "menu.mnu:18:1: error: the description has 18 lines; " + counts +
           ": line 18, the last, is empty: delete it [line-count]\n"},
      {"two empty lines at the end", dosText(with(with(goodLines(), 18, ""), 18, "  ")),
       "menu.mnu:18:3: error: the description has 19 lines; " + counts +
           ": lines 18 to 19, the last, are empty: delete them [line-count]\n"},
      {"the last choice without its key", dosText(without(goodLines(), 17)),
       "menu.mnu:16:1: error: the description has 16 lines; " + counts + " [line-count]\n"
       "menu.mnu:16:1: note: one line seems to be missing at the end: choice 3: key, after line 16\n"},
      {"a choice's text alone at the end", dosText(with(goodLines(), 18, "More")),
       "menu.mnu:18:1: error: the description has 18 lines; " + counts + " [line-count]\n"
       "menu.mnu:18:1: note: line 18 seems to be one line too many: without it, every line is in its place\n"},
      {"too few lines", dosText({"white", "black", "yellow"}),
       "menu.mnu:3:1: error: the description has 3 lines; " + counts +
           ". The header lines are the six colours (screen, text and box, each a foreground and a background), "
           "the border style and the title; each choice is its text, its command and its key [line-count]\n"},
      {"a key line deleted in the middle", dosText(without(goodLines(), 11)),
       "menu.mnu:11:1: error: line 11 is the key of choice 1 and holds \"Play Doom\" (9 characters); a key has at "
       "most 4, and the lines do not line up as text, command and key (see the note) [key-too-long]\n"
       "menu.mnu:11:1: note: one line seems to be missing just above line 11: line 11 looks like choice 2: text, but "
       "tolva reads it as choice 1: key\n"},
      {"a command deleted in the middle", dosText(without(goodLines(), 13)),
       "menu.mnu:14:1: error: line 14 is the key of choice 2 and holds \"Quit to DOS\" (11 characters); a key has "
       "at most 4, and the lines do not line up as text, command and key (see the note) [key-too-long]\n"
       "menu.mnu:14:1: note: one line seems to be missing between line 10 and line 14: line 14 looks like choice 3: "
       "text, but tolva reads it as choice 2: key\n"},
      {"a line too many in a choice", dosText(with(goodLines(), 13, "")),
       "menu.mnu:14:1: error: line 14 is the key of choice 2 and holds \"cd c:\\doom ^ doom.exe\" (21 characters); "
       "a key has at most 4, and the lines do not line up as text, command and key (see the note) [key-too-long]\n"
       "menu.mnu:13:1: note: line 13 seems to be one line too many (empty): without it, every line is in its place\n"},
      {"a key too long", dosText(replaced(goodLines(), 14, "  doom2")),
       "menu.mnu:14:3: error: line 14 is the key of choice 2 and holds \"doom2\" (5 characters); a key has at "
       "most 4: shorten it (one character, or @ and a key code such as @59 for F1) [key-too-long]\n"},
      {"a colour line missing", dosText(without(goodLines(), 5)),
       "menu.mnu:11:1: error: line 11 is the key of choice 1 and holds \"Play Doom\" (9 characters); a key has "
       "at most 4, and the lines do not line up as text, command and key (see the note) [key-too-long]\n"
       "menu.mnu:7:1: note: one line seems to be missing above line 7: line 7 looks like title, but tolva reads it "
       "as border style (1 to 4)\n"},
      {"a tab before the border style", dosText(replaced(goodLines(), 7, "\t2")),
       "menu.mnu:7:1: error: line 7, the border style, holds a tab, then \"2\"; the border style is 1, 2, 3 or 4 "
       "alone on the line (1 single lines, 2 double, 3 single across and double down, 4 double across and single "
       "down). A tab is no blank to tolva: delete it [border-style]\n"},
      {"a border style of 5", dosText(replaced(goodLines(), 7, "5")),
       "menu.mnu:7:1: error: line 7, the border style, holds \"5\"; the border style is 1, 2, 3 or 4 alone on the "
       "line (1 single lines, 2 double, 3 single across and double down, 4 double across and single down) "
       "[border-style]\n"},
      {"a key used twice", dosText(replaced(goodLines(), 17, " w")),
       "menu.mnu:17:2: error: the key \"w\" of choice 3 is the key of choice 1 (line 11) too: each choice needs a "
       "key of its own; change one of them [same-key]\n"
       "menu.mnu:11:1: note: the key of choice 1 is here\n"},
      {"two empty keys", dosText(replaced(replaced(goodLines(), 14, ""), 17, "")),
       "menu.mnu:17:1: error: choice 3 has no key (its key line is empty), and neither has choice 2 (line 14): "
       "only one choice may go without a key; change one of them [same-key]\n"
       "menu.mnu:14:1: note: the key of choice 2 is here\n"},
      {"twenty choices", dosText(manyChoices),
       "menu.mnu:66:1: error: choice 20 starts here: the description has 20 choices (68 lines), and a menu has at "
       "most 19. Make the rest a menu of its own, started from this one by a choice whose command is its name "
       "[too-many-choices]\n"},
      {"no choice", dosText(header()),
       "menu.mnu:8:1: error: this description ends after its 8 header lines, with no choice: add three lines for "
       "each choice, its text, its command and its key (a menu has 1 to 19 choices) [no-choice]\n"},
      {"lines that end in LF alone", dosText(goodLines(), "\n"),
       "menu.mnu:1:6: error: the lines end in LF alone, as Linux editors save them, and tolva ends a line only at "
       "CR LF (or CR), so it reads the 17 lines an editor shows from here on as one line. Convert the file with "
       "\"unix2dos menu.mnu\", or save it with DOS line ends (CR LF) from the editor [line-ends]\n"},
      {"lines that end in CR alone, and a key used twice", dosText(replaced(goodLines(), 14, "w"), "\r"),
       "menu.mnu:14:1: error: the key \"w\" of choice 2 is the key of choice 1 (line 11) too: each choice needs a "
       "key of its own; change one of them [same-key]\n"
       "menu.mnu:11:1: note: the key of choice 1 is here\n"
       "menu.mnu:1:1: note: the lines end in CR alone, as old Macintosh editors save them: tolva reads them as "
       "lines, but an editor here may show the file as one line and number its lines otherwise; \"mac2unix "
       "menu.mnu\" and then \"unix2dos menu.mnu\" give it DOS line ends\n"},
  };
  for (const Case& c : cases) {
    // Puts the name of the case into a failure's message, also for the check inside explained(). A
    // failed check does not stop the loop, so one run covers the whole table.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(explained("menu", c.bytes), c.want);
  }
}

// A refused name is reported without line or column, as no line of the description is concerned.
// Where one character is the reason, the message gives its place in the name, counted from 1:
// character 5 in "menu?".
TEST(ExplainRejection, NamesTheRuleANameBreaks) {
  struct Case {
    std::string_view name;
    std::string want;
  };
  // The folder is not judged with the name: "menus.old\main.x.mnu" is refused for the two dots of
  // "main.x.mnu", and the dot in "menus.old" does not count. Names given without an extension are
  // reported with .mnu added, except "my menu", which is shown as it was given.
  const Case cases[] = {
      {"utilities",
       "utilities.mnu: error: \"utilities.mnu\" has 9 characters before its dot, and a DOS name has at most 8 "
       "there: DOS takes the characters after the eighth as the extension, so the dot is a second one. Give it a "
       "name of at most 8 characters, such as \"utilitie.mnu\" [dos-name]\n"},
      {"menus.old\\main.x.mnu",
       "menus.old\\main.x.mnu: error: \"main.x.mnu\" has two dots, and a DOS name has one at most, before its "
       "extension: rename it with one dot, such as \"main.x\" [dos-name]\n"},
      {"a+b",
       "a+b.mnu: error: the name holds \"+\" (character 2), one of the characters \" | + , ; < = > [ ] that DOS "
       "names cannot hold: rename the file without it [dos-name]\n"},
      {"menu?",
       "menu?.mnu: error: the name holds \"?\" (character 5), which DOS reads as a wildcard (* and ? stand for any "
       "characters): rename the file without it [dos-name]\n"},
      {"ta\tb",
       "ta\tb.mnu: error: the name holds a tab (character 3), and DOS names hold no control characters and none "
       "above 126: rename the file with letters and digits only [dos-name]\n"},
      {"my menu",
       "my menu: error: the name holds a blank, and tolva takes all it is given as one name: DOS names hold no "
       "blanks, so rename the file without it [blank-in-name]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(explained(std::string(c.name), ""), c.want);
  }
}

TEST(ExplainRejection, NothingToAddForADescriptionTolvaCompiles) {
  MemoryFileSystem disk;
  // Not through explained(), which expects the description to be refused.
  disk.files["menu.mnu"] = dosText(goodLines());
  const CompiledDescription compiled = compileDescription(disk, "menu", 1 << 16);
  // Ends the test on failure: a refused description is due an explanation, so the check below
  // would tell nothing new.
  ASSERT_EQ(compiled.outcome, CompiledDescription::Outcome::kCompiled);
  EXPECT_TRUE(explainRejection(compiled, "menu.mnu").empty());
}

}  // namespace
}  // namespace tolva::preview
