// Places on the screen as the drawing commands read them: a row and a
// column, where 999 centres and, for SCRPUT and SCREEN, "+n" and "-n"
// count from the cursor; and why 4DOS refuses a place off the screen.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preview/batch/command_words.h"
#include "preview/batch/warning.h"

namespace tolva::preview {

// The number that centres a row or a column.
inline constexpr int kCentre = 999;

// "row 30 is off the screen (rows 0 to 24)", and what the warning is about.
struct OffScreen {
  std::string text;
  WarningAbout about;
};
OffScreen rowOffScreen(int row);
OffScreen columnOffScreen(int column);

// The row and the column of SCRPUT and SCREEN: the first two words, or one
// word with a comma between them.
struct Position {
  std::string_view row, column;
  std::size_t next = 0;       // the index of the word after them
  std::size_t columnEnd = 0;  // offset just past the column in the command
  bool complete = false;
};
Position positionWords(const std::vector<Word>& words);

// Where SCRPUT or SCREEN puts a text of textLength bytes, or, in refusal,
// why 4DOS refuses the place.
struct Placement {
  int row = 0;
  int column = 0;
  std::string refusal;
  WarningAbout about{};  // what the refusal is about
  WarningCode code = WarningCode::kNone;  // its kind
};
Placement placeText(const Position& position, int cursorRow, int cursorColumn, std::size_t textLength);

}  // namespace tolva::preview
