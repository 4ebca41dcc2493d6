// What a description's lines say that 4DOS shows otherwise than meant.
#include "preview/source/description_content_warnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva::preview {
namespace {

// The lines of a two-choice description, with lines changed as given.
std::vector<DescriptionLine> menuWith(const std::vector<std::pair<int, std::string>>& changed) {
  std::vector<std::string> texts = {"white", "black", "yellow", "blue", "bright white", "blue", "2", "Main",
                                    "Write", "wp.exe", "w", "Quit", "quit", "q"};
  // Line numbers count from 1, so {8, ""} replaces texts[7], the title. A change replaces a line
  // and never adds one, and the number must lie in 1 to 14, as nothing here checks it.
  for (const auto& [line, text] : changed) texts[static_cast<std::size_t>(line - 1)] = text;
  std::vector<DescriptionLine> lines;
  for (const std::string& text : texts) lines.push_back({text, static_cast<std::int64_t>(text.size())});
  return lines;
}

// Warnings passed in go through the check with the lines, and it may drop some as well as add its
// own; the result is the whole list as it stands afterwards.
std::vector<std::string> warned(const std::vector<DescriptionLine>& lines, std::vector<Warning> warnings = {}) {
  warnAboutDescriptionContent(lines, warnings);
  std::vector<std::string> said;
  for (const Warning& warning : warnings) said.push_back(warningLineOf("m.mnu", warning));
  return said;
}

TEST(DescriptionContentWarnings, EachAtTheLineAndColumnOfItsCause) {
  struct Case {
    std::vector<std::pair<int, std::string>> changed;
    std::string want;
  };
  const Case cases[] = {
      {{{8, ""}},
       "m.mnu:8:1: warning: the title is empty: 4DOS shows a blank row above the rule, and the menu has no title "
       "[empty-title]"},
      {{{13, ""}},
       "m.mnu:13:1: warning: choice 2 has no command: its key runs nothing, and the batch program then ends, leaving "
       "4DOS at its prompt [empty-command]"},
      {{{3, "blue"}},
       "m.mnu:3:1: warning: \"blue\" is the colour of its background on line 4, \"blue\": 4DOS draws the title, the "
       "rule and the choices' texts in it, and they cannot be seen; give one of the two lines another colour "
       "[invisible-text]"},
      // A bright background blinks and shows the plain colour.
      {{{5, "1"}, {6, "bright blue"}},
       "m.mnu:5:1: warning: \"1\" is the colour of its background on line 6, \"bright blue\": 4DOS draws the box's "
       "border in it, and they cannot be seen; give one of the two lines another colour [invisible-text]"},
      {{{12, "Qu\tit"}},
       "m.mnu:12:3: warning: the text of choice 2 holds a tab, which 4DOS shows as one blank (and tolva counts as one "
       "character): write blanks instead [tab-in-text]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    // The whole list is compared, so a second warning beside the wanted one fails the case too.
    EXPECT_EQ(warned(menuWith(c.changed)), std::vector<std::string>{c.want});
  }
  // A bright text on its own plain colour shows; an unread colour is the colour warnings' to tell.
  EXPECT_EQ(warned(menuWith({{3, "bright blue"}})), std::vector<std::string>{});
  EXPECT_EQ(warned(menuWith({{3, "blu e"}})), std::vector<std::string>{});
}

TEST(DescriptionContentWarnings, AChoiceOfEmptyLinesIsOneWarningInPlaceOfItsOthers) {
  std::vector<DescriptionLine> lines = menuWith({});
  lines.insert(lines.end(), 3, DescriptionLine{});
  const std::vector<Warning> before = {{17, "no key press gives \"\"", {}}, {11, "about choice 1", {}}};
  EXPECT_EQ(warned(lines, before),
            (std::vector<std::string>{
                "m.mnu:11: warning: about choice 1",
                "m.mnu:15:1: warning: lines 15 to 17 are empty, and tolva reads them as choice 3: an empty row in the "
                "menu, with an empty key that no key press gives; delete them (an editor may leave empty lines at the "
                "end) [empty-choice]"}));
}

}  // namespace
}  // namespace tolva::preview
