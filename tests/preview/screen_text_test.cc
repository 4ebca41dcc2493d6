// The screen on a terminal: the colours the terminal says it takes, colour
// 6 as brown, blinking cells, and the cursor left where 4DOS leaves it.
#include "preview/screen/screen_text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tolva::testing {
namespace {

using preview::TerminalColours;

TEST(TerminalColours, WhatTheTerminalSaysItTakes) {
  struct Case {
    std::string_view colorterm, term;
    TerminalColours want;
  };
  const Case cases[] = {
      {"truecolor", "xterm", TerminalColours::kTrueColour},
      {"24bit", "", TerminalColours::kTrueColour},
      {"", "xterm-256color", TerminalColours::k256},
      {"", "screen-256color", TerminalColours::k256},
      {"yes", "xterm-256color", TerminalColours::k256},
      {"", "xterm", TerminalColours::k16},
      {"", "linux", TerminalColours::k16},
      {"", "", TerminalColours::k16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.colorterm) + " / " + std::string(c.term));
    EXPECT_EQ(preview::terminalColoursOf(c.colorterm, c.term), c.want);
  }
}

TEST(TerminalColours, ColourSixIsBrownWhereTheTerminalCanShowIt) {
  EXPECT_EQ(preview::colourCode(TerminalColours::kTrueColour, 6, false), "38;2;170;85;0");
  EXPECT_EQ(preview::colourCode(TerminalColours::kTrueColour, 6, true), "48;2;170;85;0");
  EXPECT_EQ(preview::colourCode(TerminalColours::k256, 6, false), "38;5;130");  // #af5f00
  EXPECT_EQ(preview::colourCode(TerminalColours::k16, 6, false), "33");
  // The others on 16 colours: PC order mapped to ANSI order, bright as 90-97.
  EXPECT_EQ(preview::colourCode(TerminalColours::k16, 1, false), "34");
  EXPECT_EQ(preview::colourCode(TerminalColours::k16, 14, false), "93");
  EXPECT_EQ(preview::colourCode(TerminalColours::k16, 4, true), "41");
  EXPECT_EQ(preview::colourCode(TerminalColours::k256, 15, false), "38;5;231");
  EXPECT_EQ(preview::colourCode(TerminalColours::k256, 8, true), "48;5;240");  // #585858 for #555555
}

TEST(AnsiScreenText, BitSevenBlinksOnItsDarkBackgroundAndTheCursorEndsOnItsCell) {
  preview::Screen screen;
  screen.put(0, 0, 'A', 0xCE);  // yellow on red, blinking
  screen.moveCursor(16, 3);
  const std::string text = preview::ansiScreenText(screen, TerminalColours::k16);
  EXPECT_TRUE(text.starts_with("\x1b[0;5;93;41mA\x1b[0;37;40m ")) << text.substr(0, 40);
  // 25 rows; the last has no line end, and the cursor goes from its start
  // up 8 rows and right 3 columns.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 24);
  EXPECT_TRUE(text.ends_with("\x1b[0m\r\x1b[8A\x1b[3C")) << text.substr(text.size() - 20);

  screen.moveCursor(24, 0);
  EXPECT_TRUE(preview::ansiScreenText(screen, TerminalColours::k16).ends_with("\x1b[0m\r"));
}

}  // namespace
}  // namespace tolva::testing
