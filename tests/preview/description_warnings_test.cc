// Batch warnings moved to the description lines their texts came from.
#include "preview/source/description_warnings.h"

#include <gtest/gtest.h>

namespace tolva::preview {
namespace {

// The lines of a one-choice description as tolva reads them.
std::vector<DescriptionLine> oneChoice(std::string title) {
  std::vector<DescriptionLine> lines;
  for (const std::string& text :
       {std::string("white"), std::string("black"), std::string("yellow"), std::string("blue"), std::string("white"),
        std::string("blu"), std::string("2"), title, std::string("Go"), std::string("go.exe"), std::string("g")}) {
    lines.push_back({text, static_cast<std::int64_t>(text.size())});
  }
  return lines;
}

TEST(DescriptionWarnings, EachWarningGoesToTheLineItsTextCameFrom) {
  struct Case {
    Warning batch;
    int line;
  };
  using Kind = WarningAbout::Kind;
  const Case cases[] = {
      {{3, "bad box colour", {Kind::kWord, "blu"}}, 6},     // drawbox: the box background's line
      {{4, "title text", {Kind::kWord, "Menu"}}, 8},        // the title's scrput
      {{6, "choice text", {Kind::kWord, "Go"}}, 9},         // the choice's scrput
      {{2, "cls", {}}, 1},                                  // a cls as a whole: the screen colour
      {{10, "a test", {}}, 11},                             // iff: the key line
      {{11, "a command", {}}, 10},                          // the command line
      {{1, "the label", {}}, 0},                            // no line of the description
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.batch.text);
    const std::vector<Warning> moved = descriptionWarnings({c.batch}, oneChoice("Menu"));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].line, c.line);
    EXPECT_EQ(moved[0].text, c.batch.text);
  }
}

TEST(DescriptionWarnings, OneCauseOnSeveralBatchLinesIsOneWarning) {
  using Kind = WarningAbout::Kind;
  const std::vector<Warning> batch = {{3, "box off", {Kind::kColumn, {}}}, {4, "title off", {Kind::kColumn, {}}},
                                      {5, "rule off", {Kind::kColumn, {}}}};
  const std::vector<Warning> moved = descriptionWarnings(batch, oneChoice(std::string(90, 'T')));
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].line, 8);
  EXPECT_EQ(moved[0].text,
            "the title is 90 characters wide, the widest text of the menu, so the box is 94 columns wide, more than "
            "the 80 of the screen (texts of up to 76 characters fit): 4DOS refuses the box, the title and the rule "
            "(batch lines 3, 4 and 5)");
}

TEST(DescriptionWarnings, LinesThatCouldNotBeReadLeaveTheWarningAtTheProgram) {
  // The description changed after tolva compiled it: no line to name.
  const std::vector<Warning> moved = descriptionWarnings({{3, "box", {WarningAbout::Kind::kWord, "blu"}}}, {});
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].text, "box");
}

}  // namespace
}  // namespace tolva::preview
