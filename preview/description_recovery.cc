// The program is read line by line in the order tolva writes it. Where the
// lines leave a choice open (a colour word may itself hold " on "), every
// reading is tried and the first whose texts a description can hold is
// taken: any reading that gives the same lines gives the same program. The
// texts then go through tolva's own reader, layout and writer in memory, and
// the first line where that program and the given one differ is the
// departure.
#include "preview/description_recovery.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "description/menu_description.h"
#include "platform/memory_file_system.h"
#include "preview/compile_description.h"

namespace tolva::preview {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kColourJoin = " on ";
constexpr std::string_view kFill = " fill ";
constexpr char kRuleByte = '\xC4';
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

// A text may itself hold CR LF, right after a line feed of its own (the
// reader of a description keeps a carriage return that follows a line
// feed), and a text that ends with a line feed is followed by the line's CR
// LF. So a CR LF after a line feed of the line ends the line only where the
// template starts the next line after one that ends with a text, and there
// it is in doubt. The colour words of the texts, once known, are skipped
// whole on each scrput line, so that what they hold is never taken for a
// line end.
class LineSplitter {
 public:
  // inside: the doubtful CR LFs to read as part of a text.
  LineSplitter(std::string_view bytes, std::span<const std::size_t> inside, std::optional<std::string_view> colours)
      : bytes_(bytes), inside_(inside), colours_(colours) {}

  ProgramLines split() {
    ProgramLines lines;
    std::size_t lineStart = 0;
    std::size_t from = 0;
    int number = 1;
    while (lineStart < bytes_.size()) {
      if (from == lineStart) from = afterColours(lineStart, number);
      const std::size_t end = bytes_.find(kLineEnd, from);
      if (end == std::string_view::npos) {
        lines.lines.push_back(bytes_.substr(lineStart));
        lines.lastLineEnded = false;
        break;
      }
      const std::string_view line = bytes_.substr(lineStart, end - lineStart);
      if (end > lineStart && bytes_[end - 1] == '\n') {
        const bool mayEnd = nextLineFits(number, line, end);
        if (mayEnd) doubtful_.push_back(end);
        if (!mayEnd || std::find(inside_.begin(), inside_.end(), end) != inside_.end()) {
          from = end + kLineEnd.size();
          continue;
        }
      }
      lines.lines.push_back(line);
      lineStart = from = end + kLineEnd.size();
      ++number;
    }
    return lines;
  }

  // The CR LFs met that were in doubt.
  const std::vector<std::size_t>& doubtful() const { return doubtful_; }

 private:
  // Where the search for the end of a line begins: past the colour words
  // of a choice's scrput line.
  std::size_t afterColours(std::size_t lineStart, int number) const {
    if (!colours_ || number < 4) return lineStart;
    std::string_view rest = bytes_.substr(lineStart);
    std::int64_t place[2] = {};
    if (!takePrefix(rest, "   scrput") || !takeItems(rest, place) || !takePrefix(rest, *colours_) ||
        !takePrefix(rest, " ")) {
      return lineStart;
    }
    return bytes_.size() - rest.size();
  }

  // Whether the template starts the line after line `number` with what
  // follows the CR LF at `end`.
  bool nextLineFits(int number, std::string_view line, std::size_t end) const {
    const std::string_view next = bytes_.substr(end + kLineEnd.size());
    switch (number) {
      case 2: return next.starts_with("   drawbox");
      case 3: case 4: case 5: return next.starts_with("   scrput");
      default: break;
    }
    if (line.starts_with("   scrput")) return next.starts_with("   scrput") || next.starts_with("   screen");
    if (line.starts_with("        ")) return next.starts_with("   elseiff ") || next.starts_with("   else\r\n");
    return false;
  }

  std::string_view bytes_;
  std::span<const std::size_t> inside_;
  std::optional<std::string_view> colours_;
  std::vector<std::size_t> doubtful_;
};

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
    const std::string fill = std::string(kFill) + std::string(textBg);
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
    return readHeader(found) && readTitle(found) && readChoices(found) && readKeyTests(found);
  }

  // Reads the lines before the title: the label, the screen, the box and
  // the colour words of the texts.
  bool readHeader(FoundTexts& found) { return readScreen(found) && readBoxAndColours(found); }

  // The texts' colour words as every scrput line has them ("yellow on blue").
  std::string_view textColours() const { return textColours_; }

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
    if (*label != ":menulabel") return depart(1, "tolva writes the label \":menulabel\" here");
    auto text = line(2, "the cls line");
    if (!text) return false;
    if (!takePrefix(*text, "   cls ")) return depart(2, "tolva writes the cls line here (\"   cls FG on BG\")");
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
    if (!takePrefix(*box, "   drawbox") || !takeItems(*box, corners)) {
      return depart(3, "tolva writes the drawbox line here (\"   drawbox\" and four numbers)");
    }
    const std::size_t blank = box->find(' ');
    if (blank == std::string_view::npos) return depart(3, "no colours after the border style");
    found.borderStyle = box->substr(0, blank);
    box->remove_prefix(blank + 1);

    std::int64_t place[2] = {};
    if (!takePrefix(*rule, "   scrput") || !takeItems(*rule, place)) {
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
    if (!takePrefix(text, "   scrput") || !takeItems(text, place)) return std::nullopt;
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
    for (int number = 6; lines_.has(number) && lines_[number].starts_with("   scrput"); ++number) {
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
      const std::string_view head = i == 1 ? "   iff \"%menuevar\" == \"" : "   elseiff \"%menuevar\" == \"";
      constexpr std::string_view kTail = "\" then";
      if (!takePrefix(*test, head) || !test->ends_with(kTail)) {
        return depart(choice.testLine, "tolva writes the key test of choice " + std::to_string(i) + " here (" +
                                           quoted(std::string(head) + "KEY" + std::string(kTail)) + ")");
      }
      choice.key = test->substr(0, test->size() - kTail.size());
      if (!takePrefix(*command, "        ")) {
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

// The colour words of the texts, when the lines before the title can be read.
std::optional<std::string_view> textColoursOf(const ProgramLines& lines) {
  Departures ignored;
  FoundTexts found;
  ProgramReader reader(lines, ignored);
  if (!reader.readHeader(found)) return std::nullopt;
  return reader.textColours();
}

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
  const ProgramLines tolva = LineSplitter(written, {}, std::nullopt).split();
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

}  // namespace

RecoveredDescription recoverDescription(std::string_view batchProgram) {
  // The colour words of the texts come from the lines before the choices.
  // Then every doubtful CR LF is a line end first; after a failed reading,
  // each doubtful one after those already decided is read as inside a text
  // in turn (which may bring doubts of its own further on), depth first, up
  // to a number of readings. The departure told is that of the first.
  const std::optional<std::string_view> colours =
      textColoursOf(LineSplitter(batchProgram, {}, std::nullopt).split());
  std::optional<RecoveredDescription> first;
  int readingsLeft = 256;
  std::vector<std::size_t> inside;
  const std::function<std::optional<RecoveredDescription>(std::size_t)> read =
      [&](std::size_t decided) -> std::optional<RecoveredDescription> {
    LineSplitter splitter(batchProgram, inside, colours);
    RecoveredDescription recovered = recoverFromLines(batchProgram, splitter.split());
    if (recovered.description) return recovered;
    if (!first) first = std::move(recovered);
    for (const std::size_t doubt : splitter.doubtful()) {
      if (doubt < decided || std::find(inside.begin(), inside.end(), doubt) != inside.end()) continue;
      if (--readingsLeft < 0) return std::nullopt;
      inside.push_back(doubt);
      std::optional<RecoveredDescription> found = read(doubt + 1);
      inside.pop_back();
      if (found) return found;
    }
    return std::nullopt;
  };
  if (std::optional<RecoveredDescription> found = read(0)) return *found;
  return *first;
}

std::optional<std::string> programFromDescription(std::string_view description) {
  MemoryFileSystem files;
  files.files[std::string(kRecoveredName)] = std::string(description);
  CompiledDescription compiled = compileDescription(files, kRecoveredName, std::numeric_limits<std::size_t>::max());
  if (compiled.outcome != CompiledDescription::Outcome::kCompiled) return std::nullopt;
  return std::move(compiled.batchProgram);
}

}  // namespace tolva::preview
