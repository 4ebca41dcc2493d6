// What the preview says of a description's lines for an editor: each line's
// role, where the lines stop lining up, the line a rejection is about, and
// which DOS rule a name breaks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/failure_code.h"
#include "preview/batch/dos_name_rules.h"
#include "preview/source/description_line_roles.h"
#include "preview/source/rejection_place.h"
#include "tests/support/line_edits.h"

namespace tolva::testing {
namespace {

using preview::DescriptionLine;
using preview::LineRole;

// The demo's lines, as the line reader gives them (trimmed).
std::vector<std::string> demoLines() {
  return {"bright white", "blue", "bright white", "blue", "bright yellow", "blue", "2", "Main Menu",
          "W  WordPerfect", "c:\\wp51\\wp.exe", "w", "L  Lotus 1-2-3", "c:\\123\\123.exe", "l",
          "N  Norton Commander", "c:\\nc\\nc.exe", "n", "D  Doom", "cd c:\\doom ^ doom.exe ^ cd \\", "d",
          "X  Exit to DOS", "quit", "x"};
}

// Takes the texts as already trimmed and gives each its own size as its length; an empty text gets
// 0.
std::vector<DescriptionLine> linesOf(const std::vector<std::string>& texts) {
  std::vector<DescriptionLine> lines;
  for (const std::string& text : texts) lines.push_back(DescriptionLine{text, static_cast<std::int64_t>(text.size())});
  return lines;
}

TEST(DescribeLines, NamesEachLineByItsPlace) {
  const preview::DescriptionLayout layout = preview::describeLines(linesOf(demoLines()));
  // 8 header lines and 5 choices of 3 make 23. The size is asserted first because the indexes up
  // to 22 below would otherwise read past the end.
  ASSERT_EQ(layout.lines.size(), 23u);
  EXPECT_EQ(layout.lines[0].role, "screen colour");
  EXPECT_EQ(layout.lines[6].role, "border style (1 to 4)");
  EXPECT_EQ(layout.lines[7].role, "title");
  EXPECT_EQ(layout.lines[12].role, "choice 2: command");
  EXPECT_EQ(layout.lines[22].role, "choice 5: key");
  // A description that lines up has no shifted or extra line, even at its ends.
  for (const LineRole& line : layout.lines) EXPECT_EQ(line.fit, LineRole::Fit::kInPlace);
  EXPECT_EQ(layout.lineToLookAt, 0);
  EXPECT_EQ(layout.whatIsWrong, "");
}

TEST(DescribeLines, FindsWhereTheLinesStopLiningUp) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::int64_t lookAt;
    std::string wrong;
    std::int64_t firstMoved;  // the first line shifted or extra; 0 for none
    LineRole::Fit fit;
  };
  const std::vector<Case> cases = {
      {"a command deleted", without(demoLines(), 16), 17,
       "One line seems to be missing between line 13 and line 17: line 17 looks like choice 4: text, but tolva reads "
       "it as choice 3: key.",
       17, LineRole::Fit::kShifted},
      {"the last key deleted", without(demoLines(), 23), 22,
       "One line seems to be missing at the end: choice 5: key, after line 22.", 0, LineRole::Fit::kInPlace},
      {"an empty line at the end", with(demoLines(), 24, ""), 24,
       "Line 24 seems to be one line too many (empty): without it, every line is in its place.", 24,
       LineRole::Fit::kExtra},
      {"an empty line inside", with(demoLines(), 13, ""), 13,
       "Line 13 seems to be one line too many (empty): without it, every line is in its place.", 13,
       LineRole::Fit::kExtra},
      {"a colour line deleted", without(demoLines(), 3), 7,
       "One line seems to be missing above line 7: line 7 looks like title, but tolva reads it as border style (1 to 4).",
       7, LineRole::Fit::kShifted},
      {"no reading fits", with(with(demoLines(), 10, "extra"), 20, "more words here"), 25,
       "The description has 25 lines; a menu has 8 lines and 3 for each choice, from 1 to 19 choices (11, 14, 17, ... "
       "or 65 lines).",
       24, LineRole::Fit::kExtra},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const preview::DescriptionLayout layout = preview::describeLines(linesOf(c.lines));
    EXPECT_EQ(layout.lineToLookAt, c.lookAt);
    EXPECT_EQ(layout.whatIsWrong, c.wrong);
    std::int64_t firstMoved = 0;
    // Turns the index of the first line out of place into a line number; it stays 0 when there is
    // none.
    for (std::size_t i = 0; i < layout.lines.size() && firstMoved == 0; ++i) {
      if (layout.lines[i].fit != LineRole::Fit::kInPlace) firstMoved = static_cast<std::int64_t>(i + 1);
    }
    EXPECT_EQ(firstMoved, c.firstMoved);
    // The fit can only be looked up when a line has moved, as 0 has no element in the vector.
    if (firstMoved > 0) {
      EXPECT_EQ(layout.lines[static_cast<std::size_t>(firstMoved - 1)].fit, c.fit);
    }
  }
}

TEST(RejectionPlace, FindsTheLineTolvasRejectionIsAbout) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string report;
    FailureCode code;
    std::int64_t line;
    std::int64_t otherLine;
  };
  std::vector<std::string> sameKey = demoLines();
  sameKey[19] = "w";
  std::vector<std::string> longKey = demoLines();
  longKey[13] = "lotus";
  std::vector<std::string> badStyle = demoLines();
  badStyle[6] = "7";
  const std::vector<std::string> demo = demoLines();
  // Only the 8 lines before the first choice, so the description has no choice at all.
  const std::vector<std::string> header(demo.begin(), demo.begin() + 8);
  const std::string stop = "\n\n\nSTOP in line 0 of module TOLVA    at address 1F4A:00A2\n";
  const std::vector<Case> cases = {
      {"a key used twice", sameKey, "\nSame key used for two actions." + stop, FailureCode::kSameKey, 20, 11},
      {"a key too long", longKey, "\nKey field has too many characters." + stop, FailureCode::kKeyTooLong, 14, 0},
      {"a border style", badStyle, "\nBorder style must be in the range 1-4" + stop, FailureCode::kBadBorderStyle, 7, 0},
      {"a line missing", without(demoLines(), 16), "\nIncorrect number of lines for proper format" + stop,
       FailureCode::kWrongLineCount, 17, 0},
      {"no choices", header,
       "\nSubscript out of range in line 0 of module TOLVA    at address 1F4A:0222\n", FailureCode::kSubscriptOutOfRange,
       8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const preview::RejectionPlace place = preview::rejectionPlace(c.report, linesOf(c.lines));
    EXPECT_EQ(place.code, c.code);
    EXPECT_EQ(place.line, c.line);
    EXPECT_EQ(place.otherLine, c.otherLine);
  }
  // The message is the report's sentence alone, without the line feed before it and the STOP text
  // after it.
  EXPECT_EQ(preview::rejectionPlace("\nBorder style must be in the range 1-4" + stop, linesOf(badStyle)).message,
            "Border style must be in the range 1-4");
}

// An empty answer means that the name breaks no rule; otherwise the text quotes the name as it was
// given.
TEST(DosNameRuleBroken, SaysWhichRuleANameBreaks) {
  struct Case {
    const char* name;
    std::string broken;
  };
  // Each name gets one complaint. "utilities" has 9 characters, and the message shows the first 8.
  // "a.b.mnu" is told about its two dots, not about a long extension after the first one.
  // "nul.mnu" has a fitting length and only letters, and is still refused because the part before
  // the dot names a device.
  const std::vector<Case> cases = {
      {"main.mnu", ""},
      {"GAMES.MNU", ""},
      {"a_b-c~1.mnu", ""},
      {"utilities.mnu", "\"utilities.mnu\" has 9 characters before the dot: DOS takes at most 8 (\"utilitie\")"},
      {"main.menu", "\"main.menu\" has 4 characters after the dot: DOS takes at most 3"},
      {"my menu.mnu", "\"my menu.mnu\" has a blank: a DOS name is letters, digits and ! # $ % & ' ( ) - @ ^ _ ` { } ~"},
      {"a+b.mnu", "\"a+b.mnu\" has \"+\": a DOS name is letters, digits and ! # $ % & ' ( ) - @ ^ _ ` { } ~"},
      {"café.mnu", "\"café.mnu\" has a character outside ASCII: a DOS name is letters, digits and ! # $ % & ' ( ) - @ ^ _ ` { } ~"},
      {".mnu", "\".mnu\" has nothing before the dot: a DOS name has 1 to 8 characters there"},
      {"a.b.mnu", "\"a.b.mnu\" has two dots: a DOS name has at most one"},
      {"nul.mnu", "\"nul.mnu\" names the DOS device NUL, whatever its extension: DOS reads and writes no file by that name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The full text is compared, so a change to a message's wording needs the same change in the
    // cases.
    EXPECT_EQ(preview::dosNameRuleBroken(c.name), c.broken);
  }
}

}  // namespace
}  // namespace tolva::testing
