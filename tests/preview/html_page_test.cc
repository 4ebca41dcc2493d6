// The page as text: which cells blink, which are drawn as line geometry,
// and what the page says of the screen it shows.
#include "preview/menu/html_page.h"

#include <gtest/gtest.h>

namespace tolva::testing {
namespace {

using preview::HtmlPageInput;
using preview::Screen;

std::size_t count(const std::string& text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(HtmlPage, BitSevenBlinksOnItsDarkBackgroundAndLinesAreGeometry) {
  Screen screen;
  screen.put(0, 0, 'A', 0xCE);   // yellow on red, blinking
  screen.put(0, 1, 0xBA, 0x1E);  // a double vertical line, yellow on blue
  screen.put(0, 2, 0xB0, 0x07);  // a shade: from the font
  const std::string page = preview::htmlPage(HtmlPageInput{.title = "t.btm", .screen = screen});
  EXPECT_EQ(count(page, "class=\"f14 b4 blink\">A</span>"), 1u) << page.substr(0, 400);
  EXPECT_EQ(count(page, " blink\""), 1u);
  EXPECT_NE(page.find("<span class=\"f14 b1\"><svg width=\"10\" height=\"20\"><path d=\"M2 0h2v20h-2zM6 0h2v20h-2z\"/>"
                      "</svg></span>"),
            std::string::npos);
  EXPECT_EQ(count(page, "<svg"), 1u);
  EXPECT_NE(page.find("<span class=\"f7 b0\">\u2591</span>"), std::string::npos);
}

TEST(HtmlPage, SaysWhichStartOfTheMenuItShows) {
  Screen screen;
  const std::string off = preview::htmlPage(HtmlPageInput{.title = "t.btm", .screen = screen});
  const std::string on = preview::htmlPage(HtmlPageInput{.title = "t.btm", .screen = screen, .echoOn = true});
  EXPECT_NE(off.find("started from a batch file that turned echo off"), std::string::npos);
  EXPECT_NE(on.find("typed at its prompt (<code>--echo on</code>)"), std::string::npos);
  EXPECT_NE(on.find("bit 7 of the colour set blink"), std::string::npos);
}

}  // namespace
}  // namespace tolva::testing
