#include "preview/screen_text.h"

#include "preview/cp437.h"
#include "preview/vga_palette.h"

namespace tolva::preview {
namespace {

// The PC lists blue before red; ANSI lists red first.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool blankCell(const Cell& cell) { return cell.character == ' ' || cell.character == 0; }

std::string ansiColours(std::uint8_t attribute) {
  const int fg = foregroundOf(attribute);
  const int bg = backgroundOf(attribute);
  return "\x1b[0;" + std::to_string((fg & 8 ? 90 : 30) + kAnsiOfPc[fg & 7]) + ";" +
         std::to_string((bg & 8 ? 100 : 40) + kAnsiOfPc[bg & 7]) + "m";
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
