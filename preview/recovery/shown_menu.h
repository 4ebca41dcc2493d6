// What a menu shows at its key wait, read off the screen's cells as 4DOS
// left them: the box drawn around it, the rows of text inside it, a rule of
// line characters among them, and the colours of it all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "preview/screen/screen.h"

namespace tolva::preview {

struct ShownBox {
  int top = 0, left = 0, bottom = 0, right = 0;  // the frame's rows and columns
  int style = 1;                                 // DRAWBOX's style, 1 to 4
  std::uint8_t attribute = kNormalAttribute;     // the frame's colours
};

// A row's text, its blanks at either end left out.
struct ShownRow {
  int row = 0;
  std::string text;                           // CP437 bytes
  std::uint8_t attribute = kNormalAttribute;  // of its first character
  bool oneColour = true;                      // every character of it in that attribute
};

struct ShownMenu {
  std::optional<ShownBox> box;           // the largest box on the screen
  std::optional<std::uint8_t> fill;      // the colours of the blank cells inside it
  std::optional<std::uint8_t> around;    // ... and of those around it (the screen's)
  std::vector<ShownRow> rows;            // inside the box (on the whole screen without one), top down
  std::optional<std::size_t> rule;       // the row of rows that is a rule of line characters alone
};

ShownMenu readShownMenu(const Screen& screen);

}  // namespace tolva::preview
