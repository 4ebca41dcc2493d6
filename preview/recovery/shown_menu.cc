/*
 * Finds the menu's box on the screen by its frame characters, then reads colours and rows relative
 * to it. readShownMenu drives the rest: largestBox tries every cell as a top left corner in each
 * style, commonBlank takes the colours inside and around the box found, and rowText gives the text
 * of each row within it. Without a box, the same row loop covers the whole screen, and the two
 * colours stay unset.
 */
#include "preview/recovery/shown_menu.h"

#include <array>
#include <map>

#include "preview/screen/box_characters.h"

namespace tolva::preview {
namespace {

constexpr std::array kStyles = {1, 2, 3, 4};
// The bytes a rule under a title is drawn with: single and double lines.
constexpr std::uint8_t kSingleRule = 0xC4;
constexpr std::uint8_t kDoubleRule = 0xCD;

// A cell with character 0 counts as a blank, just as a space does.
bool blank(const Cell& cell) { return cell.character == ' ' || cell.character == 0; }

// The box whose top left corner is at (row, column) in a style, if its
// frame is whole.
std::optional<ShownBox> boxAt(const Screen& screen, int row, int column, int style) {
  // Follows the top edge and the left edge from the corner until the character changes. The cells
  // where they stop must be the corners at their ends, and the fourth corner lies where that row
  // and column meet.
  const BoxCharacters frame = boxCharactersOfStyle(style);
  if (screen.at(row, column).character != frame.topLeft) return std::nullopt;
  int right = column + 1;
  while (right < kScreenColumns && screen.at(row, right).character == frame.horizontal) ++right;
  int bottom = row + 1;
  while (bottom < kScreenRows && screen.at(bottom, column).character == frame.vertical) ++bottom;
  // This must come before the corners are read, since an edge that ran off the screen leaves right
  // or bottom out of range. It also asks for at least one edge cell between corners: with the left
  // at column 5, a right of 6 is refused.
  if (right >= kScreenColumns || bottom >= kScreenRows || right == column + 1 || bottom == row + 1) return std::nullopt;
  if (screen.at(row, right).character != frame.topRight || screen.at(bottom, column).character != frame.bottomLeft ||
      screen.at(bottom, right).character != frame.bottomRight) {
    return std::nullopt;
  }
  return ShownBox{row, column, bottom, right, style, screen.at(row, column).attribute};
}

std::optional<ShownBox> largestBox(const Screen& screen) {
  std::optional<ShownBox> largest;
  auto area = [](const ShownBox& box) { return (box.bottom - box.top) * (box.right - box.left); };
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      for (const int style : kStyles) {
        const auto box = boxAt(screen, row, column, style);
        // Only a larger area replaces the box held, so among equals the first stays: topmost, then
        // leftmost, then lowest style.
        if (box && (!largest || area(*box) > area(*largest))) largest = box;
      }
    }
  }
  return largest;
}

// The text of a row between two columns (both included).
std::optional<ShownRow> rowText(const Screen& screen, int row, int from, int to) {
  while (from <= to && blank(screen.at(row, from))) ++from;
  while (to >= from && blank(screen.at(row, to))) --to;
  if (from > to) return std::nullopt;
  ShownRow shown{row, {}, screen.at(row, from).attribute};
  for (int column = from; column <= to; ++column) {
    const Cell& cell = screen.at(row, column);
    shown.text += static_cast<char>(cell.character);
    // Blanks between words stay in the text, but their attributes are not compared, so a gap in
    // other colours leaves oneColour true.
    if (!blank(cell) && cell.attribute != shown.attribute) shown.oneColour = false;
  }
  return shown;
}

bool isRule(const std::string& text) {
  // A lone line character is taken as text; a rule needs two or more, all the same byte.
  if (text.size() < 2) return false;
  const auto byte = static_cast<std::uint8_t>(text[0]);
  if (byte != kSingleRule && byte != kDoubleRule) return false;
  return text.find_first_not_of(text[0]) == std::string::npos;
}

// The attribute most of the blank cells inside (or outside) the box have.
std::optional<std::uint8_t> commonBlank(const Screen& screen, const ShownBox& box, bool inside) {
  std::map<std::uint8_t, int> counts;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const bool in = row > box.top && row < box.bottom && column > box.left && column < box.right;
      const bool frame = row >= box.top && row <= box.bottom && column >= box.left && column <= box.right && !in;
      // Frame cells count for neither side, so a blank in the frame does not affect the result.
      if (frame || in != inside || !blank(screen.at(row, column))) continue;
      ++counts[screen.at(row, column).attribute];
    }
  }
  std::optional<std::uint8_t> common;
  for (const auto& [attribute, count] : counts) {
    // The map runs in rising order of attribute and only a higher count wins, so a tie goes to the
    // lowest attribute.
    if (!common || count > counts[*common]) common = attribute;
  }
  return common;
}

}  // namespace

ShownMenu readShownMenu(const Screen& screen) {
  ShownMenu menu;
  menu.box = largestBox(screen);
  // A frame one cell outside the screen on every side, so that area.top + 1 is row 0 and the last
  // row read is kScreenRows - 1.
  const ShownBox whole{-1, -1, kScreenRows, kScreenColumns, 1, kNormalAttribute};
  const ShownBox& area = menu.box ? *menu.box : whole;
  if (menu.box) {
    menu.fill = commonBlank(screen, area, true);
    menu.around = commonBlank(screen, area, false);
  }
  for (int row = area.top + 1; row < area.bottom; ++row) {
    if (auto shown = rowText(screen, row, area.left + 1, area.right - 1)) {
      // The index is taken before the row is pushed, so it is the rule's own place in rows. Rows
      // with only blanks are left out: a title, an empty row and a rule give 1, not 2. Later rules
      // stay ordinary rows.
      if (!menu.rule && isRule(shown->text)) menu.rule = menu.rows.size();
      menu.rows.push_back(std::move(*shown));
    }
  }
  return menu;
}

}  // namespace tolva::preview
