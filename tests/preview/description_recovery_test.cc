// Descriptions brought back from batch programs: every program tolva writes
// comes back to a description that gives the same bytes, and a program
// tolva could not have written is refused at its first departing line.
#include "preview/recovery/description_recovery.h"

#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.h"
#include "tests/generator/golden_programs.h"
#include "tests/preview/preview_support.h"
#include "tests/support/line_edits.h"

namespace tolva::preview {
namespace {

using testing::dosText;

// Recovers the program and compiles what came back.
void expectRoundTrip(const std::string& program) {
  const RecoveredDescription recovered = recoverDescription(program);
  ASSERT_TRUE(recovered.description) << "line " << recovered.departure.line << ": " << recovered.departure.how;
  EXPECT_EQ(programFromDescription(*recovered.description), program);
}

TEST(RecoverDescription, EveryGoldenProgramComesBackByteForByte) {
  for (const std::string& program : testing::everyGoldenProgram()) {
    SCOPED_TRACE(program.substr(0, 120));
    expectRoundTrip(program);
  }
}

TEST(RecoverDescription, GivesBackTheDescriptionItselfWhereNothingWasCut) {
  const RecoveredDescription recovered = recoverDescription(testing::workedExampleProgram());
  EXPECT_EQ(recovered.description, std::string(testing::kTwoChoiceMenu));
}

TEST(RecoverDescription, TextsThatLookLikeTheTemplateRoundTrip) {
  // Colour words holding " on " and " fill ", a title with a line feed and
  // a tab, quotes and percent signs, a key with an inner blank, a rule-like
  // text at the end of a colour word, a huge title.
  const std::vector<std::vector<std::string>> descriptions = {
      {"a on b", "c on d", "on fill on", "x fill  on y", "fill", "on on", "4", "T\nit\tle", "\"%1\" 100%",
       "echo \"%%x\" ^ cd \\", "a b", "Two", "quit", ""},
      {"", "", "", "", "", "", "1", "", "only", "", "k"},
      {"white", "black", "yellow", "blue \xC4\xC4", "white", "blue", "2", "\xC4", "\xC4\xC4\xC4", "x", "1"},
      {"white", "black", "yellow", "blue", "white", "blue", "3", std::string(100'000, 'T'), "Go", "go", "g"},
      // A carriage return kept after a line feed, texts that end with a
      // line feed (a blank after it ends the line), a CR LF inside a
      // command before an indented line.
      {"white\n ", "black", "yellow", "blue", "white", "blue", "2", "Ti\n\rtle", "shown\n ",
       "cmd\n\r\n   scrput 13  32 yellow on blue x", "k\n "},
      // A CR LF inside the texts' background colour, which every scrput line
      // repeats.
      {"white", "black", "yellow", "blue\n\r\n   x", "white", "blue", "1", "T", "a", "a", "a", "b", "b", "b", "c",
       "c", "c", "d", "d", "d", "e", "e", "e", "f", "f", "f"},
      // ... and one that looks like the screen line that ends the choices.
      {"white", "black", "yellow\n\r\n   screen 1  2 ", "blue", "white", "blue", "1", "T", "a", "a", "a", "b", "b",
       "b", "c", "c", "c", "d", "d", "d", "e", "e", "e", "f", "f", "f", "g", "g", "g", "h", "h", "h", "i", "i", "i"},
      // Shown texts that hold what the lines after a choice start with.
      {"white", "black", "yellow", "blue", "white", "blue", "1", "T", "x\n\r\n   screen", "c", "k",
       "y\n\r\n   screenz\n\r\n   scrput", "d", "j", "z\n ", "e", "l"},
  };
  for (const auto& lines : descriptions) {
    SCOPED_TRACE(lines[7].substr(0, 40));
    const std::optional<std::string> program = programFromDescription(dosText(lines));
    ASSERT_TRUE(program);
    expectRoundTrip(*program);
  }
}

TEST(RecoverDescription, TextsHoldingLineEndsAndTheTemplatesOwnLinesRoundTrip) {
  // A stray line feed stays in a line, and so does a carriage return right
  // after it (a text ending in a line feed has a blank after it, trimmed,
  // so that its line ends), so a text may hold CR LF and what looks like the next line of
  // the template: the drawbox line in the screen's colours, the rule line
  // in the title, a choice line in a shown text, the key test of the next
  // choice in a command, the ending lines in the last command.
  const std::string fakeRule = "   scrput 10  30 yellow on blue " + std::string(20, '\xC4');
  const std::vector<std::vector<std::string>> descriptions = {
      {"white", "black\n\r\n   drawbox 8  30  15  48 2 x", "yellow", "blue", "white", "blue", "2",
       "T\n\r\n" + fakeRule, "a\n\r\n   scrput 13  32 yellow on blue b", "c", "1", "Two", "d", "2"},
      // Colour words holding " on " and " fill ", tabs at the ends of texts
      // (tolva trims only blanks), keys with quotes, empty texts.
      {"w on b", "on", "yellow on blue", "blue fill blue", "white fill", "on blue fill", "2", "",
       "\tleft\t", "echo \" then\n ", "\"", "", "", "a\"b", "x", "\n ", "\" th"},
      // A shown text cut to 80 bytes ending in a line feed and a carriage
      // return, one of exactly 80 ending in a line feed.
      {"white", "black", "yellow", "blue", "white", "blue", "1", "Title", std::string(78, 'x') + "\n\rzz", "c",
       "1", std::string(79, 'y') + "\n ", "d", "2"},
      {"white", "black", "yellow", "blue", "white", "blue", "3", "Title", "Go", "c\n\r\n   elseiff \"%menuevar\" == \"z\" then\n\r\n        d",
       "g", "Last", "e\n\r\n   else\n\r\n       beep 200 4\n\r\n   endiff\n ", "h"},
  };
  for (const auto& lines : descriptions) {
    SCOPED_TRACE(lines[7].substr(0, 40));
    const std::optional<std::string> program = programFromDescription(dosText(lines));
    ASSERT_TRUE(program);
    expectRoundTrip(*program);
  }
  // Found by the fuzz target: the texts' background is "n" LF CR LF "   e",
  // so the box, title, rule and choice lines all hold CR LF.
  const std::string found = "\r\r\rn\n\r\n   e\r\r\r2\r\r\r\r\r\r\rx\r\r\r\x12\r\r\r0\r\r\r\n\n";
  const std::optional<std::string> program = programFromDescription(found);
  ASSERT_TRUE(program);
  expectRoundTrip(*program);
}

TEST(RecoverDescription, ShownTextsHoldingTheNextChoicesLineComeBack) {
  // Each shown text holds the start of the next choice's line and ends in
  // a line feed, so every choice line may begin at its own place or at the
  // one inside the text before it: the reading must not try every way to
  // pick among them (2 to the 18th).
  std::vector<std::string> lines = {"white", "black", "yellow", "blue", "white", "blue", "1", std::string(80, 'T')};
  for (int i = 1; i <= 19; ++i) {
    lines.push_back("x\n\r\n   scrput " + std::to_string(3 + i) + "  0 yellow on blue y\n ");
    lines.push_back("run");
    lines.push_back(std::string(1, static_cast<char>('a' + i)));
  }
  const std::optional<std::string> program = programFromDescription(dosText(lines));
  ASSERT_TRUE(program);
  expectRoundTrip(*program);
  // Edited at its last line, the same program is refused, and not for
  // want of tries.
  std::string edited = *program;
  edited.replace(edited.size() - 8, 6, "endif ");
  const RecoveredDescription recovered = recoverDescription(edited);
  EXPECT_FALSE(recovered.description);
  EXPECT_EQ(recovered.departure.how.find("given up"), std::string::npos) << recovered.departure.how;
}

TEST(RecoverDescription, HandEditedProgramsAreRefusedAtTheirLine) {
  struct Case {
    std::string_view name;
    int line;                 // of the worked example, from 1; 0 to add one after the last
    std::string replacement;  // the line as edited
    int want;
    std::string how;
    bool inserted = false;  // before the line, rather than in its place
  };
  const std::string ctrlZ = "        edit letter.txt\x1a";
  const std::vector<Case> cases = {
      {"echo off first", 1, "@echo off", 1, "tolva writes the label \":menulabel\" here"},
      {"a box moved", 3, "   drawbox 7  30  15  48 2 bright white on blue fill blue", 3,
       "tolva writes \"   drawbox 8  30  15  48 2 bright white on blue fill blue\" here for this menu"},
      {"border style 5", 3, "   drawbox 8  30  15  48 5 bright white on blue fill blue", 3,
       "border style \"5\"; tolva writes only 1, 2, 3 or 4"},
      {"a fill of its own", 3, "   drawbox 8  30  15  48 2 bright white on blue fill red", 3,
       "the box's colours (\"FG on BG fill BG\") do not end with the background of the texts on the scrput "
       "lines"},
      {"a carriage return in the title", 4, "   scrput 10  36 yellow on blue Pro\rgrams", 4,
       "the title holds a carriage return, which would end its line in a description"},
      {"a choice in other colours", 7, "   scrput 13  32 red on blue Leave the menu", 7,
       "a choice line not in the colours of the rule (\"yellow on blue\")"},
      {"a shown text of 81 characters", 6, "   scrput 12  32 yellow on blue " + std::string(81, 'x'), 6,
       "a shown text of 81 characters; tolva cuts it to 80"},
      {"a key of five", 11, "   iff \"%menuevar\" == \"EDITS\" then", 11,
       "the key \"EDITS\" is longer than 4 characters"},
      {"the same key twice", 13, "   elseiff \"%menuevar\" == \"E\" then", 13,
       "the key \"E\" is tested at line 11 already; tolva refuses a key used twice"},
      {"a blank before a command", 12, "         edit letter.txt", 12,
       "the command \" edit letter.txt\" starts with a blank, which tolva would have trimmed"},
      {"a Ctrl-Z after a command", 12, ctrlZ, 12, "the command holds a Ctrl-Z, which would end a description"},
      {"a second command line", 13, "        cd \\", 13,
       "tolva writes the key test of choice 2 here (\"   elseiff \"%menuevar\" == \"KEY\" then\")", true},
      {"a line after the end", 0, "   rem added", 19, "tolva's program for this menu ends at line 18"},
      // The numbers of the box and the title are tolva's to say, those of
      // the choices follow the rule's, and the rule is as wide as the
      // widest text.
      {"the title moved", 4, "   scrput 9  36 yellow on blue Programs", 4,
       "tolva writes \"   scrput 10  36 yellow on blue Programs\" here for this menu"},
      {"a choice moved", 7, "   scrput 14  32 yellow on blue Leave the menu", 7,
       "tolva writes the line of choice 2 (\"   scrput 13  32 \" and the colours and text) or the screen line "
       "after the last choice here"},
      {"a shown text wider than the rule", 6, "   scrput 12  32 yellow on blue Edit a long document", 6,
       "a shown text of 20 characters, wider than the rule under the title (15)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto worked = testing::workedExampleLines();
    const std::vector<std::string> lines(worked.begin(), worked.end());
    const std::vector<std::string> edited =
        c.line == 0   ? testing::with(lines, lines.size() + 1, c.replacement)
        : c.inserted ? testing::with(lines, static_cast<std::size_t>(c.line), c.replacement)
                     : testing::replaced(lines, static_cast<std::size_t>(c.line), c.replacement);
    const RecoveredDescription recovered = recoverDescription(dosText(edited));
    EXPECT_FALSE(recovered.description);
    EXPECT_EQ(recovered.departure.line, c.want);
    EXPECT_EQ(recovered.departure.how, c.how);
  }
}

// The edits people make by hand are named as such, at their line; a menu
// program of someone else's is said to be one at once.
TEST(RecoverDescription, NamesTheEditsMadeByHand) {
  const auto worked = testing::workedExampleLines();
  const std::vector<std::string> lines(worked.begin(), worked.end());
  std::string lfEnds;
  for (const std::string& line : lines) lfEnds += line + "\n";
  struct Case {
    std::string_view name;
    std::string program;
    std::string report;
  };
  const std::string nothing = " (nothing is written)";
  const std::vector<Case> cases = {
      {"echo off above the label", dosText(testing::with(lines, 1, "@ECHO OFF")),
       "old.btm:1:1: error: \"@ECHO OFF\" was added above the label: tolva's programs start with \":menulabel\" "
       "(echo is as 4DOS has it); delete this line and the program reads back" + nothing + " [added-line]"},
      {"a line added", dosText(testing::with(lines, 13, "        cd \\")),
       "old.btm:13:1: error: this line was added by hand: tolva writes no such line here; delete it and the "
       "program reads back" + nothing + " [added-line]"},
      {"a line taken out", dosText(testing::without(lines, 16)),
       "old.btm:16:1: error: a line is missing here: tolva writes \"       beep 200 4\" at this line; put it back "
       "and the program reads back" + nothing + " [missing-line]"},
      {"LF line ends", lfEnds,
       "old.btm:1: error: its lines end in LF alone, and tolva ends every line with CR LF (the file was saved or "
       "copied with Unix line ends): convert it back, with unix2dos or the editor's setting" + nothing +
           " [line-ends]"},
      {"a title changed", dosText(testing::replaced(lines, 4, "   scrput 10  36 yellow on blue Programs!")),
       "old.btm:4:16: error: tolva writes \"   scrput 10  35 yellow on blue Programs!\" here for this menu: a "
       "text or a number of the menu was changed by hand after tolva wrote it, and tolva lays the menu out for its "
       "texts (the box, the title's place, the rule); change the description and let tolva write the program" +
           nothing + " [changed-text]"},
      {"a menu of someone else's",
       dosText({"@echo off", ":top", "cls", "drawbox 5 20 10 60 1 white on blue", "inkey /k\"ab\" %%c",
                "iff \"%c\" == \"a\" then", "  wp", "endiff"}),
       "old.btm:1: error: not written by tolva: it has neither the label \":menulabel\" first nor the lines tolva "
       "ends every menu with; only a program as tolva wrote it can be read back byte for byte. For a menu program "
       "of your own, --draft writes a description from it, as far as the preview reads it" + nothing +
           " [not-from-tolva]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RecoveredDescription recovered = recoverDescription(c.program);
    ASSERT_FALSE(recovered.description);
    std::string report;
    for (const Warning& warning : recovered.report) report += warningLineOf("old.btm", warning) + "\n";
    EXPECT_EQ(report, c.report + "\n");
  }
}

TEST(RecoverDescription, FilesCutShortOrWithoutTheirLastLineEnd) {
  const std::string program = testing::workedExampleProgram();
  struct Case {
    std::string bytes;
    int line;
    std::string how;
  };
  const std::vector<Case> cases = {
      {"", 1, "the file is empty"},
      {program.substr(0, program.size() - 2), 18, "the last line has no CR LF; tolva ends every line with one"},
      {program.substr(0, program.find("       goto")), 16, "the file ends here; tolva writes 18 lines for this menu"},
      {":menulabel\r\n   cls white on black\r\n", 2, "the file ends here; tolva writes at least 15 lines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const RecoveredDescription recovered = recoverDescription(c.bytes);
    EXPECT_FALSE(recovered.description);
    EXPECT_EQ(recovered.departure.line, c.line);
    EXPECT_EQ(recovered.departure.how, c.how);
  }
}

// The mode: the description written beside the program, and tolva
// writing the very program again from it.
TEST(ToDescription, WritesTheDescriptionTolvaWritesTheProgramFrom) {
  testing::MemoryHost dir;
  const std::string program = dosText(testing::demoProgramLines());
  dir.write("old.btm", program);
  const testing::PreviewRun run = dir.run({"--to-description", "back.mnu", "old.btm"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(dir.tolva("back"), 0);
  EXPECT_EQ(dir.read("back.btm"), program);
}

TEST(ToDescription, RefusesAHandEditedProgramAndWritesNothing) {
  testing::MemoryHost dir;
  auto lines = testing::demoProgramLines();
  lines[14] = "        c:\\wp51\\wp.exe /nk ";
  dir.write("old.btm", dosText(lines));
  dir.write("back.mnu", "the description of yesterday");
  const testing::PreviewRun run = dir.run({"--to-description", "back.mnu", "old.btm"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "old.btm:15:9: error: not as tolva writes it: the command \"c:\\wp51\\wp.exe /nk \" ends with a blank, "
            "which tolva would have trimmed (nothing is written) [not-as-tolva-writes]\n"
            "old.btm: note: only a program as tolva wrote it is read back byte for byte; --draft writes a "
            "description from one changed by hand, as far as the preview reads it\n");
  EXPECT_EQ(dir.read("back.mnu"), "the description of yesterday");
  EXPECT_EQ(dir.listing(), "back.mnu\nold.btm\n");
}

TEST(ToDescription, RefusesWhatItCannotReadOrMustNotWrite) {
  testing::MemoryHost dir;
  dir.write("old.btm", testing::workedExampleProgram());
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"--to-description", "back.mnu", "missing.btm"},
       "tolva-preview: cannot read missing.btm: File not found\n"},
      {{"--to-description", "old.btm", "old.btm"},
       "tolva-preview: will not write the description over old.btm: it is the batch program read\n"},
      {{"--to-description", "./OLD.BTM", "old.btm"},  // one name to DOS
       "tolva-preview: will not write the description over ./OLD.BTM: it is the batch program read\n"},
      {{"--to-description", "back.mnu", "old.btm", "--text"},
       "tolva-preview: --to-description takes only the batch program FILE, --force and --draft\n"},
      {{"--to-description"}, "tolva-preview: --to-description needs the name of the description to write\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const testing::PreviewRun run = dir.run(c.args);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(run.err.starts_with(c.err)) << run.err;
  }
  EXPECT_EQ(dir.read("old.btm"), testing::workedExampleProgram());
  EXPECT_EQ(dir.listing(), "old.btm\n");
}

}  // namespace
}  // namespace tolva::preview
