// What the preview says of a description's lines for an editor: each line's
// role, and where the lines stop lining up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preview/source/description_line_roles.h"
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

// The length is that of the text as given, so a line made here counts as one from which nothing
// was trimmed.
std::vector<DescriptionLine> linesOf(const std::vector<std::string>& texts) {
  std::vector<DescriptionLine> lines;
  for (const std::string& text : texts) lines.push_back(DescriptionLine{text, static_cast<std::int64_t>(text.size())});
  return lines;
}

TEST(DescribeLines, NamesEachLineByItsPlace) {
  const preview::DescriptionLayout layout = preview::describeLines(linesOf(demoLines()));
  ASSERT_EQ(layout.lines.size(), 23u);
  EXPECT_EQ(layout.lines[0].role, "screen colour");
  EXPECT_EQ(layout.lines[6].role, "border style (1 to 4)");
  EXPECT_EQ(layout.lines[7].role, "title");
  EXPECT_EQ(layout.lines[12].role, "choice 2: command");
  EXPECT_EQ(layout.lines[22].role, "choice 5: key");
  for (const LineRole& line : layout.lines) EXPECT_EQ(line.fit, LineRole::Fit::kInPlace);
  // Lines count from 1, so 0 can stand for no line to look at.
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
    // The loop ends at the first line out of place, so later shifted lines are not compared.
    for (std::size_t i = 0; i < layout.lines.size() && firstMoved == 0; ++i) {
      if (layout.lines[i].fit != LineRole::Fit::kInPlace) firstMoved = static_cast<std::int64_t>(i + 1);
    }
    EXPECT_EQ(firstMoved, c.firstMoved);
    // With 0 for no moved line, the index would be -1 turned into a huge unsigned number; the fit
    // given in such a case is therefore not checked.
    if (firstMoved > 0) {
      EXPECT_EQ(layout.lines[static_cast<std::size_t>(firstMoved - 1)].fit, c.fit);
    }
  }
}

}  // namespace
}  // namespace tolva::testing
