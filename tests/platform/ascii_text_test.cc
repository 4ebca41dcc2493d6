/*
 * Checks text helpers that give a letter case to A to Z alone, so bytes above 127 pass through
 * unchanged. The tests call the helpers on literal text and compare results; the trimmers share
 * one signature and run from a table of function pointers.
 */
#include "platform/ascii_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace tolva {
namespace {

TEST(AsciiText, OnlyAToZHaveALetterCase) {
  EXPECT_TRUE(equalIgnoringCase("MAIN.MNU", "main.mnu"));
  EXPECT_FALSE(equalIgnoringCase("main\xc4", "main\xe4"));
  EXPECT_FALSE(equalIgnoringCase("main", "main."));
  // These characters sit just outside the letter ranges yet differ by 32, as letter cases do: '@'
  // is 0x40 and '`' is 0x60. Folding by that bit alone would call the two strings equal.
  EXPECT_FALSE(equalIgnoringCase("@[`{", "`{@["));
  EXPECT_EQ(lowerCased("Main.MNU \xc4@[Z"), "main.mnu \xc4@[z");
  EXPECT_EQ(upperCased("Main.mnu \xe4`{a"), "MAIN.MNU \xe4`{A");
  EXPECT_EQ(loweredAscii('Q'), 'q');
  EXPECT_EQ(raisedAscii('q'), 'Q');
  EXPECT_TRUE(isAsciiLetter('z'));
  EXPECT_FALSE(isAsciiLetter('\xe4'));
}

TEST(AsciiText, TrimsBlanksOrBlanksAndTabs) {
  using Trim = std::string_view (*)(std::string_view);
  struct Case {
    Trim trim;
    std::string_view text, want;
  };
  const Case cases[] = {
      {trimmedOfBlanks, "  a \t b\t  ", "a \t b\t"},     {withoutLeadingBlanks, "  a  ", "a  "},
      {withoutTrailingBlanks, "  a  ", "  a"},            {trimmedOfBlanks, "    ", ""},
      {trimmedOfBlanksAndTabs, " \ta b \t", "a b"},       {withoutLeadingBlanksAndTabs, "\t a\t", "a\t"},
      {withoutTrailingBlanksAndTabs, "\t a \t", "\t a"}, {trimmedOfBlanksAndTabs, " \t ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.trim(c.text), c.want) << c.text;
}

TEST(AsciiText, WholeNumbersAreDigitsAloneThatFit) {
  EXPECT_EQ(wholeNumber("42"), 42);
  EXPECT_EQ(wholeNumber("-7"), -7);
  EXPECT_EQ(wholeNumber("007"), 7);
  EXPECT_EQ(wholeNumber(std::to_string(INT_MAX)), INT_MAX);
  // The last text overflows a 32-bit int and gives nullopt, not a wrapped or clamped number.
  for (const char* text : {"", "+1", " 1", "1 ", "1x", "x", "-", "0x1", "99999999999"}) {
    EXPECT_EQ(wholeNumber(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace tolva
