/*
 * Pins two text functions by input and result: commandText strips leading spaces and raises
 * letters, and typedItem takes one item, quoted or not, from a line or gives no value when more
 * follows it.
 */
#include "driver/typed_item.h"

#include <gtest/gtest.h>

namespace tolva {
namespace {

TEST(CommandText, DropsLeadingBlanksAndRaisesLetters) {
  EXPECT_EQ(commandText("   main"), "MAIN");
  EXPECT_EQ(commandText("Main.Mnu  "), "MAIN.MNU  ");
  // A tab is no blank here, and below the byte E4 stays as it is because only ASCII letters are
  // raised.
  EXPECT_EQ(commandText("\tmain"), "\tMAIN");
  EXPECT_EQ(commandText("a b"), "A B");
  EXPECT_EQ(commandText("   "), "");
  EXPECT_EQ(commandText("\xe4x"), "\xe4X");
}

TEST(TypedItem, TakesTheItemOfALine) {
  struct Case {
    std::string_view line;
    std::string_view item;
  };
  // Unquoted, trailing spaces go but a trailing tab stays. An empty line is an empty item, not a
  // refusal.
  const Case cases[] = {
      {"main", "main"},
      {"  main  ", "main"},
      {"\t\n main", "main"},
      {"Main.Mnu", "Main.Mnu"},
      {"\"my menu\"", "my menu"},
      {"  \"  spaced  \"  \t", "  spaced  "},
      {"\"open ended", "open ended"},
      {"\"a,b\"", "a,b"},
      {"\"\"", ""},
      {"", ""},
      {"    ", ""},
      {"a b", "a b"},
      {"main\t", "main\t"},
      {"ma\"in", "ma\"in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto item = typedItem(c.line);
    // Reading an empty optional is undefined, so the test stops here.
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(*item, c.item);
  }
}

TEST(TypedItem, RefusesTextAfterTheItem) {
  // A bare trailing comma is enough to refuse, and a doubled quote does not stand for a quote.
  for (const std::string_view line : {"a,b", "main,", ",", "\"main\" x", "\"main\",", "\"a\"\"b\""}) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(typedItem(line).has_value());
  }
}

}  // namespace
}  // namespace tolva
