// DRAWBOX top left bottom right style colours [FILL bg] [SHAdow] [ZOOM]: a
// box of line characters, its corners included; 999 as top or left centres
// the box, the bottom and right then giving its height and width.
#include <array>
#include <cstdint>
#include <optional>

#include "preview/batch/batch_text.h"
#include "preview/batch/colour_words.h"
#include "preview/batch/command_words.h"
#include "preview/commands/colour_warnings.h"
#include "preview/commands/machine.h"
#include "preview/commands/screen_place.h"
#include "preview/screen/box_characters.h"

namespace tolva::preview::commands {
namespace {

constexpr std::string_view kDrawboxUsage =
    "DRAWBOX top left bottom right style [BRI][BLI] fg ON [BRI] bg [FILL bg] [SHA] [ZOOM]";
constexpr std::uint8_t kShadowAttribute = 0x08;

// readDrawbox returns this only with colours.attribute set, and draw relies on that. An empty fill
// leaves the cells inside the frame as they were.
struct Drawbox {
  int top = 0, left = 0, bottom = 0, right = 0;  // on the screen, centring done
  int style = 0;
  ColourParse colours;  // the frame's, read
  std::optional<std::uint8_t> fill;
  bool shadow = false;
};

Refusal refused(WarningCode code, std::string why, WarningAbout about = {}) {
  return {code, "Usage : " + std::string(kDrawboxUsage), "4DOS refuses this drawbox and draws no box: " + std::move(why),
          std::move(about)};
}

// The four corner numbers, each on the screen unless it centres.
Reading<std::array<int, 4>> readCorners(const std::vector<Word>& words) {
  std::array<int, 4> corner{};
  // All four words are parsed before any range is checked, so a word that is no number is reported
  // ahead of an earlier corner off the screen.
  for (std::size_t i = 0; i < corner.size(); ++i) {
    const auto value = signedNumber(words[1 + i].text);
    if (!value) return refused(WarningCode::kBadArguments, quoted(words[1 + i].text) + " is not a number");
    corner[i] = *value;
  }
  for (std::size_t i = 0; i < corner.size(); ++i) {
    // Even positions are rows (top, bottom), odd ones columns (left, right).
    const bool row = i % 2 == 0;
    const int limit = row ? kScreenRows - 1 : kScreenColumns - 1;
    // Only top and left may centre; the same value as bottom or right is refused as off the
    // screen. A height or width beside a centred corner still has to pass the limit for its
    // direction.
    const bool centred = i < 2 && corner[i] == kCentre;
    if (!centred && (corner[i] < 0 || corner[i] > limit)) {
      OffScreen off = row ? rowOffScreen(corner[i]) : columnOffScreen(corner[i]);
      return refused(WarningCode::kOffScreen, std::move(off.text), std::move(off.about));
    }
  }
  return corner;
}

// FILL [BRIght] bg and SHAdow after the colours; ZOOM only animates, and
// other words are ignored. An unknown fill colour gives a black fill.
void readOptions(const std::vector<Word>& words, std::size_t from, Drawbox& box) {
  for (std::size_t at = from; at < words.size(); ++at) {
    if (matchesFirstThree(words[at].text, "fill")) {
      bool bright = false;
      if (at + 1 < words.size() && matchesFirstThree(words[at + 1].text, "bright")) {
        bright = true;
        // Steps onto "bright", so that the colour is looked for in the word after it.
        ++at;
      }
      std::optional<int> colour;
      if (at + 1 < words.size()) colour = colourOfWord(words[at + 1].text);
      // A word that is no colour is not used up: the loop reads it next as an option, so in "FILL
      // SHA" the shadow still counts.
      if (colour) ++at;
      const int background = colour.value_or(0);
      // The low three bits of the colour go to bits 4 to 6 and brightness to bit 7: colour 9 gives
      // 16 * 1 + 0x80 = 0x90, the same as bright with colour 1.
      box.fill = static_cast<std::uint8_t>(16 * (background & 7) + ((bright || background > 7) ? 0x80 : 0));
    } else if (matchesFirstThree(words[at].text, "shadow")) {
      box.shadow = true;
    }
  }
}

Reading<Drawbox> readDrawbox(std::string_view command) {
  const auto words = splitWords(command);
  // Six words are the name, four corners and the style, so words[1] to words[5] can be read below
  // without further checks.
  if (words.size() < 6) return refused(WarningCode::kBadArguments, "it needs four corner numbers and a style");
  const Reading<std::array<int, 4>> corners = readCorners(words);
  if (const Refusal* refusal = std::get_if<Refusal>(&corners)) return *refusal;
  const auto style = signedNumber(words[5].text);
  if (!style) return refused(WarningCode::kBadArguments, quoted(words[5].text) + " is not a box style");
  Drawbox box;
  box.style = *style;
  box.colours = parseColourPair(words, 6);
  if (!box.colours.attribute) {
    return refused(WarningCode::kBadColour, quoted(box.colours.badWord) + " is not a colour",
                   {WarningAbout::Kind::kWord, box.colours.badWord});
  }
  readOptions(words, box.colours.next, box);
  const std::array<int, 4>& corner = std::get<std::array<int, 4>>(corners);
  box.top = corner[0], box.left = corner[1], box.bottom = corner[2], box.right = corner[3];
  if (box.top == kCentre) {
    // With 25 rows, a height of 10 gives top (24 - 10) / 2 = 7 and bottom 17.
    box.top = (kScreenRows - 1 - corner[2]) / 2;
    box.bottom = box.top + corner[2];
  }
  if (box.left == kCentre) {
    // Unlike the rows, this halves from the full column count: with 80 columns, a width of 40
    // gives left 20 and right 60.
    box.left = (kScreenColumns - corner[3]) / 2;
    box.right = box.left + corner[3];
  }
  return box;
}

void draw(const Drawbox& box, Screen& screen) {
  // The fill covers the border cells too, so it has to come before the frame, which is then drawn
  // over it.
  if (box.fill) {
    for (int row = box.top; row <= box.bottom; ++row) {
      for (int column = box.left; column <= box.right; ++column) screen.put(row, column, ' ', *box.fill);
    }
  }
  const BoxCharacters lines = boxCharactersOfStyle(box.style);
  const std::uint8_t attribute = *box.colours.attribute;
  // The edges leave out both ends, which belong to the corner characters.
  for (int column = box.left + 1; column < box.right; ++column) {
    screen.put(box.top, column, lines.horizontal, attribute);
    screen.put(box.bottom, column, lines.horizontal, attribute);
  }
  for (int row = box.top + 1; row < box.bottom; ++row) {
    screen.put(row, box.left, lines.vertical, attribute);
    screen.put(row, box.right, lines.vertical, attribute);
  }
  // In a box of one row the bottom corners land on the top ones and replace them.
  screen.put(box.top, box.left, lines.topLeft, attribute);
  screen.put(box.top, box.right, lines.topRight, attribute);
  screen.put(box.bottom, box.left, lines.bottomLeft, attribute);
  screen.put(box.bottom, box.right, lines.bottomRight, attribute);
  if (!box.shadow) return;
  // Nothing is clipped: past the last column the shadow runs on into the next row.
  for (int column = box.left + 2; column <= box.right; ++column) {
    // Only the attribute changes, so the characters under the shadow stay. The offset counts cells
    // from the top left of the screen; below a box on the last row it lies past the last cell,
    // which is left to setAttributeAt.
    screen.setAttributeAt((box.bottom + 1) * kScreenColumns + column, kShadowAttribute);
  }
  // The shadow at the side is two columns wide and starts one row below the top. With 80 columns
  // and right at 79, row 5 gives offset 5 * 80 + 80 = 480, which is row 6, column 0.
  for (int row = box.top + 1; row <= box.bottom + 1; ++row) {
    screen.setAttributeAt(row * kScreenColumns + box.right + 1, kShadowAttribute);
    screen.setAttributeAt(row * kScreenColumns + box.right + 2, kShadowAttribute);
  }
}

}  // namespace

Step drawbox(Machine& machine, const CommandCall& call) {
  const Reading<Drawbox> read = readDrawbox(call.command);
  // The whole command is read before anything is drawn, so a refused one leaves no partial box.
  if (refusedBy(machine, read)) return Step::kNext;
  const Drawbox& box = std::get<Drawbox>(read);
  warnAboutMisreadColours(machine, box.colours);
  draw(box, machine.screen());
  return Step::kNext;
}

}  // namespace tolva::preview::commands
