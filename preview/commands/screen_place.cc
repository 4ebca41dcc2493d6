/*
 * Turns the row and column words of a command into a cell on the screen, or into the reason it is
 * refused. positionWords picks the two words, and placeText resolves them against the cursor and
 * the text's length, then checks the range. Callers test complete before the first result is used,
 * and refusal before the second is.
 */
#include "preview/commands/screen_place.h"

#include "preview/batch/batch_text.h"
#include "preview/screen/screen.h"

namespace tolva::preview {
namespace {

constexpr int kCentreRow = kScreenRows / 2;  // the row 999 stands for: 12

// A SCRPUT or SCREEN coordinate: "+n" and "-n" count from the cursor, 999
// centres. The result may be off the screen.
std::optional<int> coordinate(std::string_view word, int cursor, int centred) {
  const std::optional<int> value = signedNumber(word);
  if (!value) return std::nullopt;
  // The sign is tested before 999, so "+999" counts from the cursor and does not centre. With the
  // cursor on row 10, "-3" gives 7.
  if (word[0] == '+' || word[0] == '-') return cursor + *value;
  if (*value == kCentre) return centred;
  return value;
}

}  // namespace

OffScreen rowOffScreen(int row) {
  return {"row " + std::to_string(row) + " is off the screen (rows 0 to " + std::to_string(kScreenRows - 1) + ")",
          {WarningAbout::Kind::kRow, {}}};
}

OffScreen columnOffScreen(int column) {
  return {"column " + std::to_string(column) + " is off the screen (columns 0 to " +
              std::to_string(kScreenColumns - 1) + ")",
          {WarningAbout::Kind::kColumn, {}}};
}

Position positionWords(const std::vector<Word>& words) {
  Position position;
  if (words.size() < 2) return position;
  const std::string_view first = words[1].text;
  // "5,10" is one word, so what follows starts at word 2. A comma that ends the word leaves no
  // column in it, and the next word is needed.
  if (const auto comma = first.find(','); comma != std::string_view::npos && comma + 1 < first.size()) {
    position.row = first.substr(0, comma);
    position.column = first.substr(comma + 1);
    position.next = 2;
    position.columnEnd = words[1].end;
    position.complete = true;
    return position;
  }
  if (words.size() < 3) return position;
  position.row = first;
  position.column = words[2].text;
  position.next = 3;
  position.columnEnd = words[2].end;
  position.complete = true;
  return position;
}

// On 80 columns a centred text of 10 bytes starts at (80 - 10) / 2 = 35; one of 90 bytes gives -5
// and is refused as off the screen. The row is checked first, so when both are bad only the row is
// told.
Placement placeText(const Position& position, int cursorRow, int cursorColumn, std::size_t textLength) {
  const auto row = coordinate(position.row, cursorRow, kCentreRow);
  const auto column =
      coordinate(position.column, cursorColumn, (kScreenColumns - static_cast<int>(textLength)) / 2);
  if (!row || !column) {
    return {0, 0, quoted(!row ? position.row : position.column) + " is not a number", {}, WarningCode::kBadArguments};
  }
  if (*row < 0 || *row >= kScreenRows) {
    OffScreen off = rowOffScreen(*row);
    return {0, 0, std::move(off.text), std::move(off.about), WarningCode::kOffScreen};
  }
  if (*column < 0 || *column >= kScreenColumns) {
    OffScreen off = columnOffScreen(*column);
    return {0, 0, std::move(off.text), std::move(off.about), WarningCode::kOffScreen};
  }
  return {*row, *column, {}};
}

}  // namespace tolva::preview
