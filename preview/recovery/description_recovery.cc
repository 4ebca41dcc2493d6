// The program is read along the template: the fixed pieces tolva writes,
// the numbers its layout gives, and the texts between them. A text may hold
// a piece of the template itself (a colour word " on ", a text its own CR LF
// and what looks like the next line, since the reader of a description keeps
// a carriage return that follows a line feed), so each place where the piece
// after a text is found is tried in turn, depth first. A reading is taken
// only when tolva's own reader, layout and writer, run in memory on the
// description it makes, give the very same bytes. Where no reading does, the
// program is read line by line once more to name the first departing line.
#include "preview/recovery/description_recovery.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <set>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "description/menu_description.h"
#include "generator/batch_template.h"
#include "generator/menu_layout.h"
#include "platform/memory_file_system.h"
#include "preview/source/compile_description.h"

namespace tolva::preview {
namespace {

constexpr std::string_view kLineEnd = kBatchLineEnd;
constexpr int kFewestLines = 15;  // the program of one choice
constexpr std::size_t kMostChoices = 19;
constexpr std::string_view kRecoveredName = "recover.mnu";

// The lines of a program, split at CR LF; a last piece without its CR LF is
// a line too, and noted.
struct ProgramLines {
  std::vector<std::string_view> lines;
  bool lastLineEnded = true;

  int count() const { return static_cast<int>(lines.size()); }
  bool has(int number) const { return number >= 1 && number <= count(); }
  std::string_view operator[](int number) const { return lines[static_cast<std::size_t>(number - 1)]; }
};

// A text may itself hold CR LF, right after a line feed of its own, and a
// text that ends with a line feed is followed by the line's CR LF. For
// naming a departing line, a CR LF after a line feed of the line ends the
// line only where an indented line of the template follows.
bool followsLineFeed(std::string_view bytes, std::size_t lineStart, std::size_t at) {
  return at > lineStart && bytes[at - 1] == '\n';
}

bool beforeIndentedLine(std::string_view bytes, std::size_t at) {
  return bytes.substr(at + kLineEnd.size()).starts_with("   ");
}

ProgramLines splitAtLineEnds(std::string_view bytes) {
  ProgramLines split;
  std::size_t lineStart = 0;
  std::size_t from = 0;
  while (lineStart < bytes.size()) {
    const std::size_t end = bytes.find(kLineEnd, from);
    if (end == std::string_view::npos) {
      split.lines.push_back(bytes.substr(lineStart));
      split.lastLineEnded = false;
      break;
    }
    if (followsLineFeed(bytes, lineStart, end) && !beforeIndentedLine(bytes, end)) {
      from = end + kLineEnd.size();
      continue;
    }
    split.lines.push_back(bytes.substr(lineStart, end - lineStart));
    lineStart = from = end + kLineEnd.size();
  }
  return split;
}

// The departure of the lowest line among those found.
class Departures {
 public:
  void add(int line, std::string how) {
    if (!first_ || line < first_->line) first_ = Departure{line, std::move(how)};
  }
  bool any() const { return first_.has_value(); }
  const Departure& first() const { return *first_; }

 private:
  std::optional<Departure> first_;
};

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Why no line of a description gives exactly this text once the reader has
// taken it, or nothing when one does. A carriage return right after a line
// feed stays in a line, so only any other one departs.
std::optional<std::string> whyNoLineHolds(std::string_view text) {
  for (std::size_t at = text.find('\r'); at != std::string_view::npos; at = text.find('\r', at + 1)) {
    if (at == 0 || text[at - 1] != '\n') return "holds a carriage return, which would end its line in a description";
  }
  if (text.find('\x1a') != std::string_view::npos) return "holds a Ctrl-Z, which would end a description";
  if (text.find('\0') != std::string_view::npos) return "holds a NUL byte, which the reader of a description drops";
  if (text.starts_with(' ')) return quoted(text) + " starts with a blank, which tolva would have trimmed";
  if (text.ends_with(' ')) return quoted(text) + " ends with a blank, which tolva would have trimmed";
  return std::nullopt;
}

bool anyLineHolds(std::string_view text) { return !whyNoLineHolds(text); }

bool takePrefix(std::string_view& rest, std::string_view prefix) {
  if (!rest.starts_with(prefix)) return false;
  rest.remove_prefix(prefix.size());
  return true;
}

// An integer item at the front of rest (a blank or "-", digits, a blank),
// taken off it.
std::optional<std::int64_t> takeItem(std::string_view& rest) {
  constexpr std::size_t kMostDigits = 18;
  if (rest.empty() || (rest[0] != ' ' && rest[0] != '-')) return std::nullopt;
  const bool negative = rest[0] == '-';
  std::size_t at = 1;
  std::int64_t value = 0;
  while (at < rest.size() && rest[at] >= '0' && rest[at] <= '9' && at <= kMostDigits) {
    value = value * 10 + (rest[at] - '0');
    ++at;
  }
  if (at == 1 || at >= rest.size() || rest[at] != ' ') return std::nullopt;
  if (rest[1] == '0' && at > 2) return std::nullopt;  // no leading zeros
  rest.remove_prefix(at + 1);
  return negative ? -value : value;
}

bool takeItems(std::string_view& rest, std::span<std::int64_t> values) {
  for (std::int64_t& value : values) {
    const std::optional<std::int64_t> item = takeItem(rest);
    if (!item) return false;
    value = *item;
  }
  return true;
}

// Every way text reads as "A on B".
std::vector<std::pair<std::string_view, std::string_view>> splitsAtOn(std::string_view text) {
  std::vector<std::pair<std::string_view, std::string_view>> splits;
  for (std::size_t at = text.find(kColourJoin); at != std::string_view::npos; at = text.find(kColourJoin, at + 1)) {
    splits.emplace_back(text.substr(0, at), text.substr(at + kColourJoin.size()));
  }
  return splits;
}

struct Colours {
  std::string_view textFg, textBg, boxFg, boxBg;
  bool held() const {
    return anyLineHolds(textFg) && anyLineHolds(textBg) && anyLineHolds(boxFg) && anyLineHolds(boxBg);
  }
};

// The colours from the texts' "fg on bg" and the box's "fg on bg fill
// textBg": the first reading whose words a description can hold, else the
// first reading at all.
std::optional<Colours> splitColours(std::string_view texts, std::string_view box) {
  std::optional<Colours> first;
  for (const auto& [textFg, textBg] : splitsAtOn(texts)) {
    const std::string fill = std::string(kBoxFill) + std::string(textBg);
    if (!box.ends_with(fill)) continue;
    for (const auto& [boxFg, boxBg] : splitsAtOn(box.substr(0, box.size() - fill.size()))) {
      const Colours colours{textFg, textBg, boxFg, boxBg};
      if (colours.held()) return colours;
      if (!first) first = colours;
    }
  }
  return first;
}

std::optional<std::pair<std::string_view, std::string_view>> splitScreenColours(std::string_view text) {
  const auto splits = splitsAtOn(text);
  for (const auto& split : splits) {
    if (anyLineHolds(split.first) && anyLineHolds(split.second)) return split;
  }
  if (splits.empty()) return std::nullopt;
  return splits.front();
}

struct Choice {
  std::string_view description, command, key;
  int shownLine = 0, testLine = 0;
};

// The texts as found in the program, each with the line it came from.
struct FoundTexts {
  std::string_view screenFg, screenBg, textFg, textBg, boxFg, boxBg, borderStyle, title;
  std::vector<Choice> choices;
};

class ProgramReader {
 public:
  ProgramReader(const ProgramLines& lines, Departures& departures) : lines_(lines), departures_(departures) {}

  // Reads every text; false after a departure that leaves nothing to read.
  bool read(FoundTexts& found) {
    return readScreen(found) && readBoxAndColours(found) && readTitle(found) && readChoices(found) &&
           readKeyTests(found);
  }

 private:
  // The line, or a departure when the program has ended before it.
  std::optional<std::string_view> line(int number, std::string_view expected) {
    if (lines_.has(number)) return lines_[number];
    departures_.add(std::max(lines_.count(), 1), "the file ends here; tolva writes " + std::string(expected) +
                                        " at line " + std::to_string(number));
    return std::nullopt;
  }

  bool depart(int number, std::string how) {
    departures_.add(number, std::move(how));
    return false;
  }

  bool readScreen(FoundTexts& found) {
    auto label = line(1, "the label");
    if (!label) return false;
    if (*label != kLabelLine) return depart(1, "tolva writes the label \":menulabel\" here");
    auto text = line(2, "the cls line");
    if (!text) return false;
    if (!takePrefix(*text, kClsStart)) return depart(2, "tolva writes the cls line here (\"   cls FG on BG\")");
    const auto colours = splitScreenColours(*text);
    if (!colours) return depart(2, "no \" on \" between the screen's colours");
    std::tie(found.screenFg, found.screenBg) = *colours;
    return true;
  }

  // The box line and the rule line, which together fix the colour words
  // and the width of the menu.
  bool readBoxAndColours(FoundTexts& found) {
    auto box = line(3, "the drawbox line");
    auto rule = line(5, "the rule under the title");
    if (!box || !rule) return false;
    std::int64_t corners[4] = {};
    if (!takePrefix(*box, kDrawboxStart) || !takeItems(*box, corners)) {
      return depart(3, "tolva writes the drawbox line here (\"   drawbox\" and four numbers)");
    }
    const std::size_t blank = box->find(' ');
    if (blank == std::string_view::npos) return depart(3, "no colours after the border style");
    found.borderStyle = box->substr(0, blank);
    box->remove_prefix(blank + 1);

    std::int64_t place[2] = {};
    if (!takePrefix(*rule, kScrputStart) || !takeItems(*rule, place)) {
      return depart(5, "tolva writes the rule under the title here (\"   scrput\" and two numbers)");
    }
    const std::optional<std::string_view> texts = textColours(*rule, corners[3] - place[1] - 1);
    if (!texts) return depart(5, "no rule of bytes 196 after the colours");
    textColours_ = *texts;
    const std::optional<Colours> colours = splitColours(*texts, *box);
    if (!colours) {
      return depart(3, "the box's colours (\"FG on BG fill BG\") do not end with the background of the texts on "
                       "the scrput lines");
    }
    found.textFg = colours->textFg;
    found.textBg = colours->textBg;
    found.boxFg = colours->boxFg;
    found.boxBg = colours->boxBg;
    return true;
  }

  // What the rule line holds before its blank and its rule: the rule is as
  // wide as the box says, else the bytes 196 at its end.
  static std::optional<std::string_view> textColours(std::string_view rest, std::int64_t width) {
    auto before = [&](std::size_t ruleWidth) -> std::optional<std::string_view> {
      if (ruleWidth + 1 > rest.size()) return std::nullopt;
      const std::string_view ruleBytes = rest.substr(rest.size() - ruleWidth);
      if (ruleBytes.find_first_not_of(kRuleByte) != std::string_view::npos) return std::nullopt;
      if (rest[rest.size() - ruleWidth - 1] != ' ') return std::nullopt;
      return rest.substr(0, rest.size() - ruleWidth - 1);
    };
    if (width >= 0) {
      if (auto found = before(static_cast<std::size_t>(width))) return found;
    }
    const std::size_t last = rest.find_last_not_of(kRuleByte);
    return before(last == std::string_view::npos ? rest.size() : rest.size() - last - 1);
  }

  // A scrput line in the texts' colours: the text after them.
  std::optional<std::string_view> shownText(std::string_view text) const {
    std::int64_t place[2] = {};
    if (!takePrefix(text, kScrputStart) || !takeItems(text, place)) return std::nullopt;
    if (!takePrefix(text, textColours_) || !takePrefix(text, " ")) return std::nullopt;
    return text;
  }

  bool readTitle(FoundTexts& found) {
    auto text = line(4, "the title line");
    if (!text) return false;
    const std::optional<std::string_view> title = shownText(*text);
    if (!title) {
      return depart(4, "tolva writes the title here, in the colours of the rule: \"   scrput ROW COLUMN " +
                           std::string(textColours_) + " TITLE\"");
    }
    found.title = *title;
    return true;
  }

  bool readChoices(FoundTexts& found) {
    for (int number = 6; lines_.has(number) && lines_[number].starts_with(kScrputStart); ++number) {
      const std::optional<std::string_view> shown = shownText(lines_[number]);
      if (!shown) return depart(number, "a choice line not in the colours of the rule (\"" +
                                            std::string(textColours_) + "\")");
      Choice choice;
      choice.description = *shown;
      choice.shownLine = number;
      found.choices.push_back(choice);
    }
    if (found.choices.empty()) return depart(6, "tolva writes the first choice's scrput line here");
    if (found.choices.size() > kMostChoices) {
      return depart(6 + static_cast<int>(kMostChoices), "a twentieth choice; tolva writes at most 19");
    }
    return true;
  }

  bool readKeyTests(FoundTexts& found) {
    const int n = static_cast<int>(found.choices.size());
    for (int i = 1; i <= n; ++i) {
      Choice& choice = found.choices[static_cast<std::size_t>(i - 1)];
      choice.testLine = n + 7 + 2 * i;
      auto test = line(choice.testLine, "the key test of choice " + std::to_string(i));
      auto command = line(choice.testLine + 1, "the command of choice " + std::to_string(i));
      if (!test || !command) return false;
      const std::string_view head = i == 1 ? kFirstTestStart : kNextTestStart;
      if (!takePrefix(*test, head) || !test->ends_with(kTestEnd)) {
        return depart(choice.testLine, "tolva writes the key test of choice " + std::to_string(i) + " here (" +
                                           quoted(std::string(head) + "KEY" + std::string(kTestEnd)) + ")");
      }
      choice.key = test->substr(0, test->size() - kTestEnd.size());
      if (!takePrefix(*command, kCommandIndent)) {
        return depart(choice.testLine + 1, "tolva writes the command of choice " + std::to_string(i) +
                                               " here, after 8 blanks");
      }
      choice.command = *command;
    }
    return true;
  }

  const ProgramLines& lines_;
  Departures& departures_;
  std::string_view textColours_;
};

void checkText(Departures& departures, int line, std::string_view what, std::string_view text) {
  if (const auto why = whyNoLineHolds(text)) departures.add(line, std::string(what) + " " + *why);
}

// What tolva's reader would refuse or change, at the line of the program
// the text came from.
void checkTexts(const FoundTexts& found, Departures& departures) {
  checkText(departures, 2, "the screen's foreground colour", found.screenFg);
  checkText(departures, 2, "the screen's background colour", found.screenBg);
  checkText(departures, 3, "the box's foreground colour", found.boxFg);
  checkText(departures, 3, "the box's background colour", found.boxBg);
  checkText(departures, 4, "the texts' foreground colour", found.textFg);
  checkText(departures, 4, "the texts' background colour", found.textBg);
  checkText(departures, 4, "the title", found.title);
  const std::string_view style = found.borderStyle;
  if (style.size() != 1 || style[0] < '1' || style[0] > '4') {
    departures.add(3, "border style " + quoted(style) + "; tolva writes only 1, 2, 3 or 4");
  }
  for (std::size_t i = 0; i < found.choices.size(); ++i) {
    const Choice& choice = found.choices[i];
    checkText(departures, choice.shownLine, "the shown text", choice.description);
    if (choice.description.size() > kDescriptionWidth) {
      departures.add(choice.shownLine, "a shown text of " + std::to_string(choice.description.size()) +
                                           " characters; tolva cuts it to 80");
    }
    checkText(departures, choice.testLine, "the key", choice.key);
    if (choice.key.size() > kKeyWidth) {
      departures.add(choice.testLine, "the key " + quoted(choice.key) + " is longer than 4 characters");
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (found.choices[j].key == choice.key) {
        departures.add(choice.testLine, "the key " + quoted(choice.key) + " is tested at line " +
                                            std::to_string(found.choices[j].testLine) +
                                            " already; tolva refuses a key used twice");
      }
    }
    checkText(departures, choice.testLine + 1, "the command", choice.command);
  }
}

std::string descriptionOf(const FoundTexts& found) {
  std::string text;
  // A line that ends with a line feed gets a blank after it, which the
  // reader trims, so that the CR of its line end is not kept in the line.
  auto add = [&text](std::string_view line) {
    text += line;
    if (line.ends_with('\n')) text += ' ';
    text += kLineEnd;
  };
  for (std::string_view line : {found.screenFg, found.screenBg, found.textFg, found.textBg, found.boxFg,
                                found.boxBg, found.borderStyle, found.title}) {
    add(line);
  }
  for (const Choice& choice : found.choices) {
    add(choice.description);
    add(choice.command);
    add(choice.key);
  }
  return text;
}

// The first line where the program tolva writes differs from the given one.
void compareWithTolva(const ProgramLines& given, std::string_view written, Departures& departures) {
  const ProgramLines tolva = splitAtLineEnds(written);
  for (int number = 1; number <= tolva.count(); ++number) {
    if (!given.has(number)) {
      departures.add(given.count(), "the file ends here; tolva writes " + std::to_string(tolva.count()) +
                                        " lines for this menu");
      return;
    }
    if (given[number] != tolva[number]) {
      departures.add(number, "tolva writes " + quoted(tolva[number]) + " here for this menu");
      return;
    }
  }
  if (given.count() > tolva.count()) {
    departures.add(tolva.count() + 1, "tolva's program for this menu ends at line " + std::to_string(tolva.count()));
  }
}

// One reading of the program, with its lines split as given.
RecoveredDescription recoverFromLines(std::string_view batchProgram, const ProgramLines& lines) {
  Departures departures;
  if (lines.count() == 0) departures.add(1, "the file is empty");
  if (!lines.lastLineEnded) departures.add(lines.count(), "the last line has no CR LF; tolva ends every line with one");
  if (lines.count() > 0 && lines.count() < kFewestLines) {
    departures.add(lines.count(), "the file ends here; tolva writes at least 15 lines");
  }
  FoundTexts found;
  if (ProgramReader(lines, departures).read(found)) checkTexts(found, departures);

  RecoveredDescription recovered;
  if (!departures.any()) {
    std::string description = descriptionOf(found);
    const std::optional<std::string> program = programFromDescription(description);
    if (!program) {
      departures.add(1, "tolva does not compile the texts read from it");
    } else if (*program != batchProgram) {
      compareWithTolva(lines, *program, departures);
      if (!departures.any()) departures.add(lines.count(), "tolva writes other bytes for this menu");
    }
    if (!departures.any()) recovered.description = std::move(description);
  }
  if (departures.any()) recovered.departure = departures.first();
  return recovered;
}

// The fixed pieces of the template written one after another, joined at
// compile time.
template <const std::string_view&... Pieces>
struct Joined {
  static constexpr auto bytes = [] {
    std::array<char, (Pieces.size() + ...)> joined{};
    auto out = joined.begin();
    ((out = std::copy(Pieces.begin(), Pieces.end(), out)), ...);
    return joined;
  }();
  static constexpr std::string_view text{bytes.data(), bytes.size()};
};

// The pieces tolva writes between the texts, each from the line end before
// it: the texts of a line never hold its line end, but may hold a CR LF.
constexpr std::string_view kStart = Joined<kLabelLine, kLineEnd, kClsStart>::text;
constexpr std::string_view kDrawbox = Joined<kLineEnd, kDrawboxStart>::text;
constexpr std::string_view kScrput = Joined<kLineEnd, kScrputStart>::text;
constexpr std::string_view kScreen = Joined<kLineEnd, kScreenStart>::text;
constexpr std::string_view kFirstTest = Joined<kLineEnd, kInkeyLine, kLineEnd, kLineEnd, kFirstTestStart>::text;
constexpr std::string_view kNextTest = Joined<kLineEnd, kNextTestStart>::text;
constexpr std::string_view kThen = Joined<kTestEnd, kLineEnd, kCommandIndent>::text;
constexpr std::string_view kEnd =
    Joined<kLineEnd, kElseLine, kLineEnd, kBeepLine, kLineEnd, kGotoLine, kLineEnd, kEndiffLine, kLineEnd>::text;

// Places tried before giving up, and how many whole readings may go as far
// as a compile. A program of ordinary texts takes a few tens of tries and
// one compile; each piece of the template inside a text (a CR LF after a
// line feed and an indented line after it) adds a wrong turn or two.
constexpr std::size_t kMostTries = 100'000;
constexpr std::size_t kMostCompiles = 16;

// An integer as tolva's writer puts it in a line: a sign position (blank
// or "-"), the digits, one blank.
std::string itemText(std::int64_t value) {
  return (value >= 0 ? " " : "") + std::to_string(value) + " ";
}

// The first reading of text as "A on B" whose words a description can hold.
std::optional<std::pair<std::string_view, std::string_view>> heldSplitAtOn(std::string_view text) {
  for (const auto& split : splitsAtOn(text)) {
    if (anyLineHolds(split.first) && anyLineHolds(split.second)) return split;
  }
  return std::nullopt;
}

// Reads the texts out of a program along the template, depth first over
// the places where a text may end, and keeps the first reading whose
// description tolva compiles to the program itself.
class TemplateReading {
 public:
  enum class Outcome { kRead, kNoReading, kTooManyTries };

  explicit TemplateReading(std::string_view program) : program_(program) {}

  Outcome read() {
    readScreen();
    if (description_) return Outcome::kRead;
    return outOfTries_ ? Outcome::kTooManyTries : Outcome::kNoReading;
  }

  std::string takeDescription() { return std::move(*description_); }

 private:
  // Each function below reads its piece at `at` and every piece after it;
  // it returns true when the search is over (a reading taken, or the tries
  // spent), false to try the next place for the text before it.

  // Counts one try; false once the tries are spent.
  bool tried() {
    if (++tries_ <= kMostTries) return true;
    outOfTries_ = true;
    return false;
  }

  bool startsAt(std::size_t at, std::string_view piece) const {
    return at <= program_.size() && program_.substr(at).starts_with(piece);
  }

  // The places of piece from `from` on, at most `most` bytes past it.
  template <class Try>
  bool eachPlace(std::string_view piece, std::size_t from, std::size_t most, Try&& attempt) {
    if (from > program_.size()) return false;
    const std::string_view window = program_.substr(from, most == std::string_view::npos ? most : most + piece.size());
    for (std::size_t at = window.find(piece); at != std::string_view::npos; at = window.find(piece, at + 1)) {
      if (!tried()) return true;
      if (attempt(from + at)) return true;
    }
    return false;
  }

  // The cls line's colours end where the drawbox line begins; any reading
  // of them as "FG on BG" gives the same line.
  bool readScreen() {
    if (!program_.starts_with(kStart)) return false;
    return eachPlace(kDrawbox, kStart.size(), std::string_view::npos, [&](std::size_t end) {
      const auto colours = heldSplitAtOn(program_.substr(kStart.size(), end - kStart.size()));
      if (!colours) return false;
      std::tie(found_.screenFg, found_.screenBg) = *colours;
      return readBox(end + kDrawbox.size());
    });
  }

  // The drawbox corners fix the number of choices and the menu's width, and
  // with them every number of the program but the title's column.
  bool readBox(std::size_t at) {
    std::string_view rest = program_.substr(at);
    std::int64_t corners[4] = {};
    if (!takeItems(rest, corners)) return false;
    const std::int64_t count = corners[2] - corners[0] - 5;
    width_ = corners[3] - corners[1] - 3;
    if (count < 1 || count > static_cast<std::int64_t>(kMostChoices)) return false;
    if (width_ < 0 || width_ > static_cast<std::int64_t>(program_.size())) return false;
    layout_ = computeLayout(count, width_, 0);
    if (corners[0] != layout_.topRow - 4 || corners[1] != layout_.leftColumn - 2) return false;
    if (rest.size() < 2 || rest[0] < '1' || rest[0] > '4' || rest[1] != ' ') return false;
    found_.borderStyle = rest.substr(0, 1);
    found_.choices.assign(static_cast<std::size_t>(count), Choice{});
    const std::size_t boxFrom = program_.size() - rest.size() + 2;
    const std::string titleLine = std::string(kScrput) + itemText(layout_.topRow - 2);
    return eachPlace(titleLine, boxFrom, std::string_view::npos, [&](std::size_t end) {
      return readBoxColours(boxFrom, end, end + titleLine.size());
    });
  }

  // "BOXFG on BOXBG fill TEXTBG" from `from` to `end`; the title line, from
  // its column on, at `titleAt`.
  bool readBoxColours(std::size_t from, std::size_t end, std::size_t titleAt) {
    const std::string_view box = program_.substr(from, end - from);
    std::string_view rest = program_.substr(titleAt);
    std::int64_t titleColumn[1] = {};
    if (!takeItems(rest, titleColumn)) return false;
    const std::size_t textFgAt = program_.size() - rest.size();
    for (std::size_t fill = box.find(kBoxFill); fill != std::string_view::npos; fill = box.find(kBoxFill, fill + 1)) {
      if (!tried()) return true;
      const std::string_view textBg = box.substr(fill + kBoxFill.size());
      const auto boxColours = heldSplitAtOn(box.substr(0, fill));
      if (!anyLineHolds(textBg) || !boxColours) continue;
      std::tie(found_.boxFg, found_.boxBg) = *boxColours;
      found_.textBg = textBg;
      const std::string afterTextFg = std::string(kColourJoin) + std::string(textBg) + " ";
      const bool over = eachPlace(afterTextFg, textFgAt, std::string_view::npos, [&](std::size_t textFgEnd) {
        found_.textFg = program_.substr(textFgAt, textFgEnd - textFgAt);
        if (!anyLineHolds(found_.textFg)) return false;
        return readTitle(textFgEnd + afterTextFg.size(), titleColumn[0]);
      });
      if (over) return true;
    }
    return false;
  }

  // "TEXTFG on TEXTBG " as tolva writes it before each text of the menu.
  std::string textColours() const {
    return std::string(found_.textFg) + std::string(kColourJoin) + std::string(found_.textBg) + " ";
  }

  std::string choiceLineStart(std::int64_t row) const {
    return std::string(kScrput) + itemText(row) + itemText(layout_.leftColumn) + textColours();
  }

  // The title is as long as its column allows (one, two or three lengths
  // give the same column) and the rule line follows it.
  bool readTitle(std::size_t at, std::int64_t column) {
    const std::string ruleLine = choiceLineStart(layout_.topRow - 1) + std::string(static_cast<std::size_t>(width_), kRuleByte);
    const std::int64_t spare = 2 * layout_.leftColumn + width_ - 2 * column;
    for (std::int64_t length = spare - 1; length <= spare + 1; ++length) {
      if (length < 0 || length > width_ || !tried()) continue;
      if (computeLayout(static_cast<std::int64_t>(found_.choices.size()), width_, length).titleColumn != column) continue;
      const auto end = at + static_cast<std::size_t>(length);
      if (!startsAt(end, ruleLine)) continue;
      found_.title = program_.substr(at, static_cast<std::size_t>(length));
      if (!anyLineHolds(found_.title)) continue;
      failed_.clear();
      if (readChoice(1, end + ruleLine.size())) return true;
    }
    return outOfTries_;
  }

  // Whether the title or a shown text before choice i is as wide as the menu.
  bool widthReachedBefore(std::size_t i) const {
    std::size_t widest = found_.title.size();
    for (std::size_t j = 1; j < i; ++j) widest = std::max(widest, found_.choices[j - 1].description.size());
    return widest == static_cast<std::size_t>(width_);
  }

  // Choice i's line at `at`; its text is cut to 80 bytes and no wider than
  // the menu, and the widest text or the title is as wide as the menu.
  bool readChoice(std::size_t i, std::size_t at) {
    const bool reached = widthReachedBefore(i);
    return unlessFailedBefore(reached ? 'C' : 'c', i, at, [&] { return readChoiceLine(i, at); });
  }

  bool readChoiceLine(std::size_t i, std::size_t at) {
    const std::size_t count = found_.choices.size();
    const std::string start = choiceLineStart(layout_.topRow + static_cast<std::int64_t>(i) - 1);
    if (!startsAt(at, start)) return false;
    const std::size_t textAt = at + start.size();
    const std::string next = i < count ? choiceLineStart(layout_.topRow + static_cast<std::int64_t>(i))
                                       : std::string(kScreen) + itemText(layout_.topRow + static_cast<std::int64_t>(count)) +
                                             itemText(layout_.leftColumn) + std::string(kFirstTest);
    const std::size_t longest = std::min<std::size_t>(kDescriptionWidth, static_cast<std::size_t>(width_));
    return eachPlace(next, textAt, longest, [&](std::size_t end) {
      const std::string_view text = program_.substr(textAt, end - textAt);
      if (!anyLineHolds(text)) return false;
      found_.choices[i - 1].description = text;
      if (i < count) return readChoice(i + 1, end);
      if (!widthReachedBefore(count + 1)) return false;
      return readKey(1, end + next.size());
    });
  }

  // Choice i's key at `at`: at most four bytes, used by no choice before.
  bool readKey(std::size_t i, std::size_t at) {
    return unlessFailedBefore('k', i, at, [&] { return readKeyTest(i, at); });
  }

  bool readKeyTest(std::size_t i, std::size_t at) {
    return eachPlace(kThen, at, kKeyWidth, [&](std::size_t end) {
      const std::string_view key = program_.substr(at, end - at);
      if (!anyLineHolds(key)) return false;
      for (std::size_t j = 1; j < i; ++j) {
        if (found_.choices[j - 1].key != key) continue;
        historyMattered_ = true;
        return false;
      }
      found_.choices[i - 1].key = key;
      return readCommand(i, end + kThen.size());
    });
  }

  // Choice i's command at `at`: up to the next key test, or for the last
  // choice up to the fixed lines that end the program.
  bool readCommand(std::size_t i, std::size_t at) {
    auto take = [&](std::size_t end) {
      const std::string_view command = program_.substr(at, end - at);
      if (!anyLineHolds(command)) return false;
      found_.choices[i - 1].command = command;
      return i < found_.choices.size() ? readKey(i + 1, end + kNextTest.size()) : accept();
    };
    if (i < found_.choices.size()) {
      // Read at every choice, so found once: a command is as long as it likes.
      if (!keyTests_) {
        keyTests_.emplace();
        for (std::size_t place = program_.find(kNextTest); place != std::string_view::npos;
             place = program_.find(kNextTest, place + 1)) {
          keyTests_->push_back(place);
        }
      }
      for (auto place = std::lower_bound(keyTests_->begin(), keyTests_->end(), at); place != keyTests_->end(); ++place) {
        if (!tried()) return true;
        if (take(*place)) return true;
      }
      return false;
    }
    if (program_.size() < at + kEnd.size() || !program_.ends_with(kEnd) || !tried()) return false;
    return take(program_.size() - kEnd.size());
  }

  // The lines from a choice on are read the same way whatever the choices
  // before it hold, but for the keys they used and whether the menu's width
  // was reached (part of `kind`). So a place where the reading failed, with
  // no key refused as used before and no compile that differed, fails again
  // and is not read twice: the texts' pieces of the template cost a try
  // each, not a try for each way to pick among them.
  template <class Read>
  bool unlessFailedBefore(char kind, std::size_t i, std::size_t at, Read&& read) {
    const auto place = std::make_tuple(kind, i, at);
    if (failed_.contains(place)) return false;
    const bool mattered = std::exchange(historyMattered_, false);
    const bool over = read();
    if (!over && !historyMattered_) failed_.insert(place);
    historyMattered_ = historyMattered_ || mattered;
    return over;
  }

  // A whole reading: taken when tolva writes the program itself from it.
  bool accept() {
    if (++compiles_ > kMostCompiles) {
      outOfTries_ = true;
      return true;
    }
    std::string description = descriptionOf(found_);
    if (programFromDescription(description) != program_) {
      historyMattered_ = true;
      return false;
    }
    description_ = std::move(description);
    return true;
  }

  std::string_view program_;
  std::optional<std::vector<std::size_t>> keyTests_;  // where kNextTest lies in the program
  FoundTexts found_;
  MenuLayout layout_;
  std::int64_t width_ = 0;
  std::size_t tries_ = 0;
  std::size_t compiles_ = 0;
  bool outOfTries_ = false;
  // Places where the reading failed for the texts read before them, and
  // whether a failure below the current place depended on those texts.
  std::set<std::tuple<char, std::size_t, std::size_t>> failed_;
  bool historyMattered_ = false;
  std::optional<std::string> description_;
};
}  // namespace

RecoveredDescription recoverDescription(std::string_view batchProgram) {
  TemplateReading reading(batchProgram);
  const TemplateReading::Outcome outcome = reading.read();
  RecoveredDescription recovered;
  if (outcome == TemplateReading::Outcome::kRead) {
    recovered.description = reading.takeDescription();
    return recovered;
  }
  recovered = recoverFromLines(batchProgram, splitAtLineEnds(batchProgram));
  if (!recovered.description && outcome == TemplateReading::Outcome::kTooManyTries) {
    recovered.departure.how += " (after " + std::to_string(kMostTries) +
                               " readings of texts that hold pieces of the template, given up)";
  }
  return recovered;
}

std::optional<std::string> programFromDescription(std::string_view description) {
  MemoryFileSystem files;
  files.files[std::string(kRecoveredName)] = std::string(description);
  CompiledDescription compiled = compileDescription(files, kRecoveredName, std::numeric_limits<std::size_t>::max());
  if (compiled.outcome != CompiledDescription::Outcome::kCompiled) return std::nullopt;
  return std::move(compiled.batchProgram);
}

}  // namespace tolva::preview
