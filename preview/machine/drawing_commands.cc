// The commands that draw: cls, drawbox, scrput and screen, with the
// warnings about their colours and texts.
#include <cstdint>

#include "platform/ascii_text.h"
#include "preview/batch/batch_lines.h"
#include "preview/batch/batch_text.h"
#include "preview/batch/colour_words.h"
#include "preview/batch/command_words.h"
#include "preview/batch/percent_expansion.h"
#include "preview/machine/batch_interpreter.h"
#include "preview/screen/box_characters.h"

namespace tolva::preview {
namespace {

constexpr int kCentre = 999;
constexpr int kCentreRow = 12;  // the row 999 stands for
constexpr std::uint8_t kShadowAttribute = 0x08;

constexpr std::string_view kColorUsage = "COLOR [BRI][BLI] fg ON [BRI] bg [BORDER bc]";
constexpr std::string_view kDrawboxUsage =
    "DRAWBOX top left bottom right style [BRI][BLI] fg ON [BRI] bg [FILL bg] [SHA] [ZOOM]";
constexpr std::string_view kScrputUsage = "SCRPUT row col [BRI][BLI] fg ON [BRI] bg text";
constexpr std::string_view kScreenUsage = "SCREEN row col [text]";

// The row and the column of SCRPUT and SCREEN: the first two words, or one
// word with a comma between them. Returns the index of the word after them.
struct Position {
  // Both are views into the command that was split, and they are still text: coordinate() turns
  // them into numbers later.
  std::string_view row, column;
  std::size_t next = 0;
  std::size_t columnEnd = 0;  // offset just past the column in the command
  bool complete = false;
};

// "scrput 5,10 ..." has both numbers in word 1, so next is 2; "scrput 5 10 ..." uses words 1 and
// 2, so next is 3. A comma that ends the word does not count as the joint. With too few words
// complete stays false, and the callers refuse the command before they use the other fields.
Position positionWords(const std::vector<Word>& words) {
  Position position;
  if (words.size() < 2) return position;
  const std::string_view first = words[1].text;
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

// A SCRPUT or SCREEN coordinate: "+n" and "-n" count from the cursor, 999
// centres. The result may be off the screen.
std::optional<int> coordinate(std::string_view word, int cursor, int centred) {
  const std::optional<int> value = signedNumber(word);
  if (!value) return std::nullopt;
  // The sign is looked at before 999 is, so a signed number is counted from the cursor whatever
  // its size: with the cursor at 10, "+5" gives 15 and "-3" gives 7.
  if (word[0] == '+' || word[0] == '-') return cursor + *value;
  if (*value == kCentre) return centred;
  return value;
}

// SCRPUT's text: trailing blanks go unless back-quoted; back-quotes go; the
// escape character takes the next byte literally.
std::string scrputText(std::string_view text) {
  std::size_t keep = text.size();
  bool inQuotes = false;
  // The offset just past the last back-quote, opening or closing. The trim below stops there, so
  // blanks before that quote are kept and blanks after it go: "`ab  `  " gives "ab" and two
  // blanks.
  std::size_t lastQuoted = 0;
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    if (text[pos] == '`') {
      inQuotes = !inQuotes;
      lastQuoted = pos + 1;
    }
  }
  while (keep > lastQuoted && isBlankOrTab(text[keep - 1])) --keep;
  std::string out;
  for (std::size_t pos = 0; pos < keep; ++pos) {
    if (text[pos] == '`') continue;
    // Stepping on here takes the next byte past the back-quote test above, so an escaped
    // back-quote is shown. An escape character that is the last byte kept has nothing to take and
    // is shown itself.
    if (text[pos] == kTakeNextLiterally && pos + 1 < keep) ++pos;
    out += text[pos];
  }
  return out;
}

std::string offScreen(std::string_view what, int value, std::string_view range) {
  return std::string(what) + " " + std::to_string(value) + " is off the screen (" + std::string(range) + ")";
}

// Where SCRPUT or SCREEN puts a text of textLength bytes, or, in refusal,
// why 4DOS refuses the place.
struct Placement {
  int row = 0;
  int column = 0;
  // Empty when the place is good; the callers test this before they use row and column.
  std::string refusal;
  WarningAbout about{};  // what the refusal is about
};

// For column 999 the text is centred by its length: 10 bytes give (80 - 10) / 2 = 35. A text much
// longer than the screen gives a negative column, which is refused below like any other. The row
// is checked first, so when both are wrong the refusal speaks of the row, unless the column is no
// number at all.
Placement placeText(const Position& position, int cursorRow, int cursorColumn, std::size_t textLength) {
  const auto row = coordinate(position.row, cursorRow, kCentreRow);
  const auto column =
      coordinate(position.column, cursorColumn, (kScreenColumns - static_cast<int>(textLength)) / 2);
  if (!row || !column) return {0, 0, quoted(!row ? position.row : position.column) + " is not a number"};
  if (*row < 0 || *row >= kScreenRows) {
    return {0, 0, offScreen("row", *row, "rows 0 to 24"), {WarningAbout::Kind::kRow, {}}};
  }
  if (*column < 0 || *column >= kScreenColumns) {
    return {0, 0, offScreen("column", *column, "columns 0 to 79"), {WarningAbout::Kind::kColumn, {}}};
  }
  return {*row, *column, {}};
}

}  // namespace

void BatchInterpreter::cls(std::string_view command) {
  // Cleared or not, what follows a cls after a key draws the menu again.
  if (press_) press_->outcome->redrawn = true;
  const auto words = splitWords(command);
  if (words.size() == 1) {
    screen_.clear(kNormalAttribute);
    return;
  }
  // The colours start at word 1, right after the name. The screen is cleared only once they have
  // been read, so a refused cls leaves it untouched.
  const ColourParse colours = parseColourPair(words, 1);
  if (!colours.attribute) {
    refuse("Usage : " + std::string(kColorUsage),
           "4DOS refuses this cls and leaves the screen as it was: " + quoted(colours.badWord) + " is not a colour",
           {WarningAbout::Kind::kWord, colours.badWord});
    return;
  }
  warnAboutMisreadColours(colours);
  screen_.clear(*colours.attribute);
}

// Reads and checks the corners, the style and the colours before the first byte is put on the
// screen, so a refused box leaves nothing half drawn. The words are the name, four corners (1 to
// 4), the style (5), the colours from 6 on, and then FILL, SHADOW and the rest in whatever order
// they come.
void BatchInterpreter::drawbox(std::string_view command) {
  const auto words = splitWords(command);
  const std::string usage = "Usage : " + std::string(kDrawboxUsage);
  const std::string refused = "4DOS refuses this drawbox and draws no box: ";
  if (words.size() < 6) {
    refuse(usage, refused + "it needs four corner numbers and a style");
    return;
  }
  int corner[4];
  const char* names[4] = {"row", "column", "row", "column"};
  for (int i = 0; i < 4; ++i) {
    const auto value = signedNumber(words[1 + i].text);
    if (!value) {
      refuse(usage, refused + quoted(words[1 + i].text) + " is not a number");
      return;
    }
    corner[i] = *value;
  }
  for (int i = 0; i < 4; ++i) {
    const bool row = i % 2 == 0;
    const int limit = row ? kScreenRows - 1 : kScreenColumns - 1;
    // 999 is let through for the top row and the left column only. The bottom and right numbers
    // must fit the screen even then, although they are read as a height and a width below.
    const bool centred = i < 2 && corner[i] == kCentre;
    if (!centred && (corner[i] < 0 || corner[i] > limit)) {
      refuse(usage, refused + offScreen(names[i], corner[i], row ? "rows 0 to 24" : "columns 0 to 79"),
             {row ? WarningAbout::Kind::kRow : WarningAbout::Kind::kColumn, {}});
      return;
    }
  }
  const auto style = signedNumber(words[5].text);
  if (!style) {
    refuse(usage, refused + quoted(words[5].text) + " is not a box style");
    return;
  }
  const ColourParse colours = parseColourPair(words, 6);
  if (!colours.attribute) {
    refuse(usage, refused + quoted(colours.badWord) + " is not a colour", {WarningAbout::Kind::kWord, colours.badWord});
    return;
  }
  warnAboutMisreadColours(colours);
  std::optional<std::uint8_t> fill;
  bool shadow = false;
  for (std::size_t at = colours.next; at < words.size(); ++at) {
    if (matchesFirstThree(words[at].text, "fill")) {
      bool bright = false;
      // "bright" is stepped over here and the colour after it further down. A word that is no
      // colour is not stepped over, so the loop still looks at it as an option of its own: a
      // SHADOW right after a bare FILL is not lost.
      if (at + 1 < words.size() && matchesFirstThree(words[at + 1].text, "bright")) {
        bright = true;
        ++at;
      }
      std::optional<int> colour;
      if (at + 1 < words.size()) colour = colourOfWord(words[at + 1].text);
      if (colour) ++at;
      // An unknown fill colour gives a black fill.
      const int background = colour.value_or(0);
      // The background goes into bits 4 to 6, and bit 7 marks a bright one. Colour 4 with "bright"
      // gives 16 * 4 + 0x80 = 0xC0, and so does colour 12, as 12 & 7 is 4 and 12 is above 7.
      fill = static_cast<std::uint8_t>(16 * (background & 7) + ((bright || background > 7) ? 0x80 : 0));
    } else if (matchesFirstThree(words[at].text, "shadow")) {
      shadow = true;
    }
    // ZOOM only animates; other words are ignored.
  }

  int top = corner[0], left = corner[1], bottom = corner[2], right = corner[3];
  // With 999 the opposite number is an extent, not a position. A top of 999 with a bottom of 10
  // gives top (24 - 10) / 2 = 7 and bottom 17.
  if (top == kCentre) {
    top = (24 - corner[2]) / 2;
    bottom = top + corner[2];
  }
  // In the same way a left of 999 with a right of 40 gives columns 20 to 60. This works on
  // corner[3], which still holds the number as it was written.
  if (left == kCentre) {
    left = (80 - corner[3]) / 2;
    right = left + corner[3];
  }
  // The fill covers the whole rectangle, edges included, so it has to come before the border or it
  // would wipe it out. Without FILL the inside of the box keeps what the screen showed.
  if (fill) {
    for (int row = top; row <= bottom; ++row) {
      for (int column = left; column <= right; ++column) screen_.put(row, column, ' ', *fill);
    }
  }
  const BoxCharacters box = boxCharactersOfStyle(*style);
  const std::uint8_t attribute = *colours.attribute;
  // The edges leave out the corners, which are put after them. When top and bottom are the same
  // row, the later puts win, so that row shows the bottom corners.
  for (int column = left + 1; column < right; ++column) {
    screen_.put(top, column, box.horizontal, attribute);
    screen_.put(bottom, column, box.horizontal, attribute);
  }
  for (int row = top + 1; row < bottom; ++row) {
    screen_.put(row, left, box.vertical, attribute);
    screen_.put(row, right, box.vertical, attribute);
  }
  screen_.put(top, left, box.topLeft, attribute);
  screen_.put(top, right, box.topRight, attribute);
  screen_.put(bottom, left, box.bottomLeft, attribute);
  screen_.put(bottom, right, box.bottomRight, attribute);
  if (shadow) {
    // Nothing is clipped: past column 79 the shadow runs on into the next row.
    for (int column = left + 2; column <= right; ++column) {
      // Only an attribute is passed, at an offset counted from the screen's first cell. The shadow
      // lies one row below the box, starting two columns in, and two columns to its right,
      // starting one row down. With right at 79, row 5 gives 5 * 80 + 80 = 480, which is row 6,
      // column 0.
      screen_.setAttributeAt((bottom + 1) * kScreenColumns + column, kShadowAttribute);
    }
    for (int row = top + 1; row <= bottom + 1; ++row) {
      screen_.setAttributeAt(row * kScreenColumns + right + 1, kShadowAttribute);
      screen_.setAttributeAt(row * kScreenColumns + right + 2, kShadowAttribute);
    }
  }
}

// Expands the text as the batch program has it and warns of what the expansion noted. Unset
// variables, internal variables and unknown functions get a warning for each note; dropped percent
// signs and arguments are gathered into a single one at the end. The messages show shortened
// texts, but about carries the text in full, without its trailing blanks.
void BatchInterpreter::warnAboutPercents(std::string_view rawText) {
  const Expansion shown = expandPercentsNoting(rawText, variables_, batchName_);
  const std::string text = shortened(withoutTrailingBlanksAndTabs(rawText));
  const std::string result = shortened(withoutTrailingBlanksAndTabs(shown.text));
  const WarningAbout about{WarningAbout::Kind::kWord, std::string(withoutTrailingBlanksAndTabs(rawText))};
  bool percentSign = false;
  for (const ExpansionNote& note : shown.notes) {
    switch (note.kind) {
      case ExpansionNote::Kind::kDroppedPercent:
      case ExpansionNote::Kind::kArgument:
        percentSign = true;
        break;
      case ExpansionNote::Kind::kUnsetVariable:
        warn("the text " + text + " shows the variable " + note.name +
             ": 4DOS puts its value there when the DOS machine's environment has one (PATH and COMSPEC "
             "always do), else nothing; the preview cannot know it and shows " + result +
             " (write %% for a percent sign meant as text)");
        break;
      case ExpansionNote::Kind::kInternalVariable:
        warn("the text " + text + " shows 4DOS's internal variable " + note.name +
             ": 4DOS puts its value there (such as the date, or the exit code of the last program); the preview "
             "cannot know it and shows " + result);
        break;
      case ExpansionNote::Kind::kUnknownFunction:
        warn("the text " + text + " uses the variable function " + note.name +
             ", which the preview does not evaluate: 4DOS shows its result there; the preview shows " + result);
        break;
    }
  }
  if (percentSign) {
    warn("the text " + text + " has a percent sign: 4DOS shows " + result + " (write %% for one percent sign)", about);
  }
}

void BatchInterpreter::warnAboutColourWordsInText(const std::vector<Word>& words, std::size_t first,
                                                  const ColourParse& colours) {
  // A text that starts with "on" and a colour is the rest of a colour of
  // more words than the line was written for ("bright white on red" where
  // one colour was meant): 4DOS takes the first pair and shows the rest.
  const std::size_t at = colours.next;
  // For "scrput 5 10 bright white on red on blue Hello" the pair ends at "red", so next is at the
  // second "on". As "blue" is a colour, the warning is given, and the text shown starts with "on
  // blue".
  if (at + 1 >= words.size() || !equalIgnoringCase(words[at].text, "on")) return;
  if (!colourOfWord(words[at + 1].text) && !matchesFirstThree(words[at + 1].text, "bright")) return;
  // The words are views into one command, so the stretch from the first colour word to the last,
  // with the blanks between them, can be taken as a single view. It needs at least one colour word
  // before at, which is why scrput calls this only after the colours were read.
  const std::string_view taken(words[first].text.data(), words[at - 1].end - words[first].begin);
  warn("the colour words run on: 4DOS takes " + quoted(taken) + " as the colours and shows the words after them, " +
       quoted(std::string(words[at].text) + " " + std::string(words[at + 1].text)) +
       ", as the start of the text (a colour line of the description has more words than one colour)",
       {WarningAbout::Kind::kWord, std::string(taken)});
}

void BatchInterpreter::warnAboutMisreadColours(const ColourParse& colours) {
  for (const auto& [word, name] : colours.misread) {
    warn("4DOS reads the colour " + quoted(word) + " as " + name + ": it looks only at the first three letters",
         {WarningAbout::Kind::kWord, word});
  }
}

// command is the line as it runs, and it decides what is drawn; raw is the line as written, and
// serves only the percent warnings. Both are split and parsed separately, because expansion can
// change the length and the number of words.
void BatchInterpreter::scrput(std::string_view raw, std::string_view command) {
  const auto words = splitWords(command);
  const std::string usage = "Usage : " + std::string(kScrputUsage);
  const Position position = positionWords(words);
  if (!position.complete) {
    refuse(usage, "4DOS refuses this scrput: it needs a row, a column, colours and a text");
    return;
  }
  const ColourParse colours = parseColourPair(words, position.next);
  const std::string text =
      colours.next < words.size() ? scrputText(command.substr(words[colours.next].begin)) : std::string();
  // What the author wrote, to tell a percent sign that did something.
  const auto rawWords = splitWords(raw);
  const Position rawPosition = positionWords(rawWords);
  const ColourParse rawColours = parseColourPair(rawWords, rawPosition.complete ? rawPosition.next : 0);
  const std::string_view rawText =
      rawColours.attribute && rawColours.next < rawWords.size() ? raw.substr(rawWords[rawColours.next].begin) : "";
  // When the colours as written cannot be read, for example because a variable holds them, the
  // start of the text in raw is unknown and nothing is said about percents.
  if (rawColours.attribute) warnAboutPercents(rawText);
  warnAboutMisreadColours(colours);

  const std::string what = "4DOS refuses this scrput and shows nothing of " + shortened(text) + ": ";
  if (!colours.attribute) {
    refuse(usage, what + quoted(colours.badWord) + " is not a colour", {WarningAbout::Kind::kWord, colours.badWord});
    return;
  }
  warnAboutColourWordsInText(words, position.next, colours);
  // The size is that of the text after back-quotes and escape characters were removed, so centring
  // goes by what is shown.
  const Placement place = placeText(position, screen_.cursorRow(), screen_.cursorColumn(), text.size());
  if (!place.refusal.empty()) {
    refuse(usage, what + place.refusal, place.about);
    return;
  }
  // A tab shows as one blank, as 4DOS was seen to show it.
  int at = place.column;
  // Bytes past the last column are counted, not wrapped: 8 bytes from column 75 fill columns 75 to
  // 79 and lose 3. The refusals above ensure that the first column is on the screen.
  std::size_t lost = 0;
  for (const char byte : text) {
    if (at < kScreenColumns) {
      screen_.put(place.row, at, byte == '\t' ? ' ' : static_cast<std::uint8_t>(byte), *colours.attribute);
    } else {
      ++lost;
    }
    ++at;
  }
  if (lost > 0) {
    warn("the text " + shortened(text) + " runs past column 79: 4DOS does not show its last " +
         std::to_string(lost) + (lost == 1 ? " character" : " characters"),
         {WarningAbout::Kind::kWord, text});
  }
}

// Unlike SCRPUT it takes no colours, and the text keeps its back-quotes and trailing blanks as far
// as this method goes. "screen 5 10  Hi" prints one blank and "Hi", and that blank counts when the
// text is centred.
void BatchInterpreter::screenCommand(std::string_view raw, std::string_view command) {
  const auto words = splitWords(command);
  const std::string usage = "Usage : " + std::string(kScreenUsage);
  const Position position = positionWords(words);
  if (!position.complete) {
    refuse(usage, "4DOS refuses this screen: it needs a row and a column");
    return;
  }
  // Only the one byte after the column is skipped; further blanks print.
  const std::string_view text =
      position.columnEnd + 1 < command.size() ? command.substr(position.columnEnd + 1) : std::string_view();
  const auto rawWords = splitWords(raw);
  const Position rawPosition = positionWords(rawWords);
  if (rawPosition.complete && rawPosition.columnEnd + 1 < raw.size()) {
    warnAboutPercents(raw.substr(rawPosition.columnEnd + 1));
  }
  const Placement place = placeText(position, screen_.cursorRow(), screen_.cursorColumn(), text.size());
  if (!place.refusal.empty()) {
    refuse(usage, "4DOS refuses this screen and leaves the cursor where it was: " + place.refusal, place.about);
    return;
  }
  // The cursor moves only after the place was accepted, and before print, which is given no
  // position of its own. Without a text the command just moves the cursor.
  screen_.moveCursor(place.row, place.column);
  print(text);
}

}  // namespace tolva::preview
