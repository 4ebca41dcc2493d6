// A standalone HTML page of a screen: 80x25 cells of a fixed size in the VGA
// palette, the cursor where INKEY waits, the key table and the warnings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "preview/batch/warning.h"
#include "preview/menu/key_table.h"
#include "preview/screen/screen.h"

namespace tolva::preview {

// Every cell is kCellWidth x kCellHeight pixels and the screen starts at the
// page's top left corner, so that a cell's pixels can be computed.
inline constexpr int kCellWidth = 10;
inline constexpr int kCellHeight = 20;
// The page around the screen, in a colour no cell can have.
inline constexpr std::string_view kPageBackground = "#303030";

struct HtmlPageInput {
  std::string_view title;  // the batch program's name
  const Screen& screen;
  bool showCursor = false;
  bool echoOn = false;  // the screen shows the program run with batch echo on
  const std::vector<KeyRow>* keys = nullptr;
  std::vector<std::string> warnings{};  // each as "FILE:LINE: warning: text"
};

std::string htmlPage(const HtmlPageInput& input);

// The page's style sheet, its screen, what it says of how the screen is
// shown, and its key table, for a page of one's own around them (the
// browser build shows its screen and keys with these).
std::string htmlStyleSheet();
std::string htmlScreen(const Screen& screen, bool showCursor);
std::string htmlHowShown(bool echoOn);
std::string htmlKeySection(const std::vector<KeyRow>& rows);

}  // namespace tolva::preview
