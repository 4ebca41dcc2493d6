/*
 * Renders a screen as plain or as ANSI text, walking the cells row by row and turning CP437 bytes
 * into Unicode. Both forms end every row with a line end, the last one included.
 */
#include "preview/screen_text.h"

#include "platform/ansi_colours.h"
#include "preview/cp437.h"
#include "preview/vga_palette.h"

namespace tolva::preview {
namespace {

// A zero byte counts as a blank, and the attribute does not matter: coloured blanks at a row's end
// are trimmed too.
bool blankCell(const Cell& cell) { return cell.character == ' ' || cell.character == 0; }

std::string ansiColours(std::uint8_t attribute) {
  return "\x1b[0;" + std::to_string(ansiForeground(foregroundOf(attribute))) + ";" +
         std::to_string(ansiBackground(backgroundOf(attribute))) + "m";
}

}  // namespace

std::string plainScreenText(const Screen& screen) {
  std::string out;
  for (int row = 0; row < kScreenRows; ++row) {
    int end = kScreenColumns;
    while (end > 0 && blankCell(screen.at(row, end - 1))) --end;
    for (int column = 0; column < end; ++column) appendUtf8(out, unicodeOfCp437(screen.at(row, column).character));
    out += '\n';
  }
  return out;
}

std::string ansiScreenText(const Screen& screen) {
  std::string out;
  for (int row = 0; row < kScreenRows; ++row) {
    // The -1 differs from every attribute byte, so a row's first cell always writes its colours,
    // which the reset at the row's end makes necessary.
    int current = -1;
    for (int column = 0; column < kScreenColumns; ++column) {
      const Cell& cell = screen.at(row, column);
      if (cell.attribute != current) {
        out += ansiColours(cell.attribute);
        current = cell.attribute;
      }
      appendUtf8(out, unicodeOfCp437(cell.character));
    }
    out += "\x1b[0m\n";
  }
  return out;
}

}  // namespace tolva::preview
