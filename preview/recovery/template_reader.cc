// The program is read along the template: the fixed pieces tolva writes,
// the numbers on its lines and the texts between them. A text may hold a
// piece of the template itself (a colour word " on ", a quote in a key, a
// text its own CR LF and what looks like the next line, since the reader of
// a description keeps a carriage return that follows a line feed), so each
// place where a text may end is tried in turn, depth first: every CR LF
// after a line feed of the text, up to the first CR LF that no text holds.
// The rows and columns of the choices follow from those of the rule; the
// numbers of the box and of the title are left to tolva, which compiles each
// whole reading: a reading is taken only when tolva's own reader, layout and
// writer give the very same bytes from it, and where they give others, the
// first line that differs is where the program departs.
#include "preview/recovery/template_reader.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <utility>

#include "description/description_reader.h"
#include "generator/batch_template.h"
#include "platform/ascii_text.h"
#include "preview/batch/batch_text.h"
#include "preview/recovery/round_trip_check.h"

namespace tolva::preview {
namespace {

using Kind = BatchLineKind;
constexpr std::uint64_t kNowhere = ProgramBytes::kNowhere;

// The key test's end and the line end after it.
constexpr std::string_view kKeyEnd = "\" then\r\n";
static_assert(kKeyEnd.substr(0, kTestEnd.size()) == kTestEnd && kKeyEnd.substr(kTestEnd.size()) == kBatchLineEnd);
// The most bytes the numbers on a line and a border style take.
constexpr std::size_t kNumbersBytes = 4 * 21 + 2;

// A line of the template, for the number of lines left when a file ends.
struct Line {
  Kind kind;
  std::int64_t entry = 0;
};

// An integer item at the front of rest (a blank or "-", digits, a blank),
// taken off it.
std::optional<std::int64_t> takeItem(std::string_view& rest) {
  constexpr std::size_t kMostDigits = 18;
  if (rest.empty() || (rest[0] != ' ' && rest[0] != '-')) return std::nullopt;
  const bool negative = rest[0] == '-';
  std::size_t at = 1;
  std::int64_t value = 0;
  while (at < rest.size() && isAsciiDigit(rest[at]) && at <= kMostDigits) {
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

// An integer as tolva's writer puts it in a line.
std::string itemText(std::int64_t value) { return (value >= 0 ? " " : "") + std::to_string(value) + " "; }

std::string testHow(std::size_t entry) {
  const std::string_view head = entry == 1 ? kFirstTestStart : kNextTestStart;
  return "tolva writes the key test of choice " + std::to_string(entry) + " here (" +
         quoted(std::string(head) + "KEY" + std::string(kTestEnd)) + ")";
}

constexpr std::string_view kDrawboxHow = "tolva writes the drawbox line here (\"   drawbox\" and four numbers)";
constexpr std::string_view kTitleHow = "tolva writes the title here (\"   scrput ROW COLUMN FG on BG TITLE\")";
constexpr std::string_view kRuleHow = "tolva writes the rule under the title here (\"   scrput\" and two numbers)";

class TemplateReader {
 public:
  explicit TemplateReader(ProgramBytes& program) : p_(program) {}

  TemplateReading read() {
    if (p_.size() == 0) {
      depart(0, 0, [] { return "the file is empty"; });
    } else {
      readStart();
    }
    TemplateReading reading;
    reading.gaveUp = outOfTries_;
    if (taken_) {
      reading.texts = std::move(found_);
    } else if (departure_) {
      reading.departure = std::move(*departure_);
    } else {
      reading.departure.how = "no reading of it gives tolva's program";
    }
    return reading;
  }

 private:
  // Each step below reads its piece at `at` and every piece after it; it
  // returns true when the search is over (a reading taken, or the tries
  // spent), false to try the next place for the text before it.

  bool readStart() {
    const Line label{Kind::kLabel};
    auto labelHow = [] { return "tolva writes the label \":menulabel\" here"; };
    if (!expect(0, kLabelLine, label, labelHow) || !expect(kLabelLine.size(), kBatchLineEnd, label, labelHow)) {
      return false;
    }
    const std::uint64_t cls = kLabelLine.size() + kBatchLineEnd.size();
    if (!expect(cls, kClsStart, {Kind::kCls}, [] { return "tolva writes the cls line here (\"   cls FG on BG\")"; })) {
      return false;
    }
    return readScreenColours(cls + kClsStart.size());
  }

  // The cls line's colours end where the drawbox line begins; any reading
  // of them as "FG on BG" gives the same line.
  bool readScreenColours(std::uint64_t from) {
    return eachLineEnd(from, {Kind::kDrawbox}, [&](std::uint64_t end) {
      const std::uint64_t box = end + kBatchLineEnd.size();
      if (!expect(box, kDrawboxStart, {Kind::kDrawbox}, [] { return kDrawboxHow; })) return false;
      const auto colours = heldSplit({from, end}, box + kDrawboxStart.size(), "screen's");
      if (!colours) return false;
      std::tie(found_.screenFg, found_.screenBg) = *colours;
      return readBoxNumbers(box + kDrawboxStart.size());
    });
  }

  // The box's corners, left to tolva, and the border style.
  bool readBoxNumbers(std::uint64_t at) {
    std::int64_t corners[4] = {};
    const std::optional<std::uint64_t> style = takeNumbers(at, corners, at, [] { return kDrawboxHow; });
    if (!style) return false;
    const std::string_view rest = p_.view(*style, kNumbersBytes);
    const std::size_t blank = rest.find_first_of(" \r");
    if (blank == std::string_view::npos || rest[blank] != ' ') {
      depart(*style, *style, [] { return "no colours after the border style"; });
      return false;
    }
    const std::string_view word = rest.substr(0, blank);
    if (word.size() != 1 || word[0] < '1' || word[0] > '4') {
      depart(*style + blank, *style, [&] { return "border style " + quoted(word) + "; tolva writes only 1, 2, 3 or 4"; });
      return false;
    }
    found_.borderStyle = {*style, *style + 1};
    return readBoxColours(*style + 2);
  }

  // The box's colours run to the title line, whose numbers are left to tolva.
  bool readBoxColours(std::uint64_t from) {
    return eachLineEnd(from, {Kind::kTitle}, [&](std::uint64_t end) {
      const std::uint64_t line = end + kBatchLineEnd.size();
      if (!expect(line, kScrputStart, {Kind::kTitle}, [] { return kTitleHow; })) return false;
      std::int64_t place[2] = {};
      const auto title = takeNumbers(line + kScrputStart.size(), place, line, [] { return kTitleHow; });
      if (!title) return false;
      box_ = {from, end};
      return readTitle(*title);
    });
  }

  // The title line's colours and title run from `from` to the rule line.
  bool readTitle(std::uint64_t from) {
    return eachLineEnd(from, {Kind::kRule}, [&](std::uint64_t end) { return readRule(from, end); });
  }

  // The rule line after a title line whose colours and title run from
  // `title` to `end`: the colours before the rule are those of every text,
  // and its row and column are those of the choices below it.
  bool readRule(std::uint64_t title, std::uint64_t end) {
    const std::uint64_t line = end + kBatchLineEnd.size();
    if (!expect(line, kScrputStart, {Kind::kRule}, [] { return kRuleHow; })) return false;
    std::int64_t place[2] = {};
    const auto numbersEnd = takeNumbers(line + kScrputStart.size(), place, line, [] { return kRuleHow; });
    if (!numbersEnd) return false;
    const std::uint64_t colours = *numbersEnd;
    const std::uint64_t ruleEnd = trueLineEnd(colours);
    if (ruleEnd == kNowhere) {
      departAtEnd({Kind::kChoice, 1});
      return false;
    }
    const std::uint64_t blank = p_.findLastOther(kRuleByte, colours, ruleEnd);
    if (blank == kNowhere || p_.view(blank, 1) != " ") {
      depart(ruleEnd, line, [] { return "no rule of bytes 196 after the colours"; });
      return false;
    }
    colours_ = {colours, blank + 1};
    if (!readTitleText(title, end, ruleEnd) || !readColourWords(ruleEnd)) return false;
    top_ = place[0] + 1;
    left_ = place[1];
    width_ = ruleEnd - blank - 1;
    failed_.clear();
    return readChoice(1, ruleEnd);
  }

  // The title line holds the colours of the rule, then the title.
  bool readTitleText(std::uint64_t from, std::uint64_t end, std::uint64_t reached) {
    if (end - from < colours_.size() || p_.sameFor(from, colours_.from, colours_.size()) < colours_.size()) {
      depart(reached, from, [&] {
        return "tolva writes the title here, in the colours of the rule: \"   scrput ROW COLUMN " +
               p_.text({colours_.from, colours_.to - 1}) + " TITLE\"";
      });
      return false;
    }
    found_.title = {from + colours_.size(), end};
    if (const auto why = whyNoLineHolds(p_, found_.title)) {
      depart(reached, from, [&] { return "the title " + *why; });
      return false;
    }
    return true;
  }

  // The texts' colours "FG on BG" and the box's "FG on BG fill BG": the one
  // reading of the texts' colours whose background fills the box.
  bool readColourWords(std::uint64_t reached) {
    const Span texts{colours_.from, colours_.to - 1};
    const std::uint64_t common = p_.sameBefore(box_.to, texts.to, texts.size());
    for (std::uint64_t on = p_.find(kColourJoin, texts.from, texts.to); on != kNowhere;
         on = p_.find(kColourJoin, on + 1, texts.to)) {
      const Span background{on + kColourJoin.size(), texts.to};
      if (background.to < background.from || background.size() > common) continue;
      if (box_.size() < background.size() + kBoxFill.size()) continue;
      const std::uint64_t fill = box_.to - background.size() - kBoxFill.size();
      if (!p_.startsWith(fill, kBoxFill)) continue;
      return readTextColours({texts.from, on}, background, reached) && readBoxWords({box_.from, fill}, reached);
    }
    depart(reached, box_.from, [] {
      return "the box's colours (\"FG on BG fill BG\") do not end with the background of the texts on the scrput "
             "lines";
    });
    return false;
  }

  bool readTextColours(Span foreground, Span background, std::uint64_t reached) {
    for (const auto& word : {std::pair{foreground, "foreground"}, {background, "background"}}) {
      if (const auto why = whyNoLineHolds(p_, word.first)) {
        depart(reached, colours_.from, [&] { return std::string("the texts' ") + word.second + " colour " + *why; });
        return false;
      }
    }
    found_.textFg = foreground;
    found_.textBg = background;
    return true;
  }

  bool readBoxWords(Span words, std::uint64_t reached) {
    const auto colours = heldSplit(words, reached, "box's");
    if (!colours) return false;
    std::tie(found_.boxFg, found_.boxBg) = *colours;
    return true;
  }

  // The first reading of text as "FG on BG" whose words a line of a
  // description holds; else a departure at its line.
  std::optional<std::pair<Span, Span>> heldSplit(Span text, std::uint64_t reached, std::string_view whose) {
    const bool bytesHeld = !whyBytesBreakALine(p_, text);
    std::optional<std::pair<Span, Span>> first;
    for (std::uint64_t on = p_.find(kColourJoin, text.from, text.to); on != kNowhere;
         on = p_.find(kColourJoin, on + 1, text.to)) {
      const std::pair<Span, Span> split{{text.from, on}, {on + kColourJoin.size(), text.to}};
      if (split.second.to < split.second.from) break;
      if (!first) first = split;
      if (bytesHeld && endsHeld(split.first) && endsHeld(split.second)) return split;
    }
    depart(reached, text.from, [&]() -> std::string {
      if (!first) return "no \" on \" between the " + std::string(whose) + " colours";
      for (const auto& [part, what] : {std::pair{first->first, "foreground"}, {first->second, "background"}}) {
        if (const auto why = whyNoLineHolds(p_, part)) return "the " + std::string(whose) + " " + what + " colour " + *why;
      }
      return "no reading of the " + std::string(whose) + " colours as \"FG on BG\" that a description holds";
    });
    return std::nullopt;
  }

  // Whether the reader of a description keeps both ends of text: no blank
  // at either.
  bool endsHeld(Span text) {
    return text.empty() || (p_.view(text.from, 1) != " " && p_.view(text.to - 1, 1) != " ");
  }

  // Choice i's line after the line end at `at`; its text is cut to 80 bytes
  // and no wider than the rule, and the widest text or the title is as wide
  // as the rule.
  bool readChoice(std::size_t i, std::uint64_t at) {
    const char kind = widthReachedBefore(i) ? 'C' : 'c';
    return unlessFailedBefore(kind, i, 0, at, [&] { return readChoiceLine(i, at); });
  }

  bool readChoiceLine(std::size_t i, std::uint64_t at) {
    const Line line{Kind::kChoice, static_cast<std::int64_t>(i)};
    const std::uint64_t start = at + kBatchLineEnd.size();
    const std::string numbers = std::string(kScrputStart) + itemText(row(i)) + itemText(left_);
    if (!expect(start, numbers, line, [&] { return choiceHow(i, numbers); })) return false;
    const std::uint64_t colours = start + numbers.size();
    const std::uint64_t same = p_.sameFor(colours, colours_.from, colours_.size());
    if (same < colours_.size()) {
      if (colours + same >= p_.size()) {
        departAtEnd(line);
      } else {
        depart(colours + same, start, [&] {
          return "a choice line not in the colours of the rule (" + quotedText(p_, {colours_.from, colours_.to - 1}) + ")";
        });
      }
      return false;
    }
    static_assert(kMaxEntries == 19, "the departure below names the twentieth choice");
    if (i > static_cast<std::size_t>(kMaxEntries)) {
      depart(colours + same, start, [] { return "a twentieth choice; tolva writes at most 19"; });
      return false;
    }
    found_.choices.resize(i);
    return readShownText(i, colours + colours_.size());
  }

  std::string choiceHow(std::size_t i, std::string_view numbers) const {
    if (i == 1) return "tolva writes the first choice's scrput line here";
    return "tolva writes the line of choice " + std::to_string(i) + " (" + quoted(numbers) +
           " and the colours and text) or the screen line after the last choice here";
  }

  bool readShownText(std::size_t i, std::uint64_t from) {
    const std::uint64_t longest = std::min<std::uint64_t>(kDescriptionWidth, width_);
    const bool over = eachLineEnd(
        from, {Kind::kScreen},
        [&](std::uint64_t end) {
          const Span text{from, end};
          if (const auto why = whyNoLineHolds(p_, text)) {
            depart(end, from, [&] { return "the shown text " + *why; });
            return false;
          }
          found_.choices[i - 1].description = text;
          return readChoice(i + 1, end) || readScreenLine(i, end);
        },
        longest);
    if (!over) departIfLong(from, longest);
    return over;
  }

  // A shown text that runs past the most a reading takes.
  void departIfLong(std::uint64_t from, std::uint64_t longest) {
    const std::uint64_t end = trueLineEnd(from);
    if (end == kNowhere || end - from <= longest) return;
    departOfWidth(end, from, [&] {
      const std::string length = std::to_string(end - from);
      if (end - from > kDescriptionWidth) return "a shown text of " + length + " characters; tolva cuts it to 80";
      return "a shown text of " + length + " characters, wider than the rule under the title (" +
             std::to_string(width_) + ")";
    });
  }

  // Whether the title or a shown text before choice i is as wide as the rule.
  bool widthReachedBefore(std::size_t i) const {
    std::uint64_t widest = found_.title.size();
    for (std::size_t j = 1; j < i; ++j) widest = std::max(widest, found_.choices[j - 1].description.size());
    return widest == width_;
  }

  std::int64_t row(std::size_t i) const { return top_ + static_cast<std::int64_t>(i) - 1; }

  // The screen line after the last of n choices, the key wait, the empty
  // line, and the first key test.
  bool readScreenLine(std::size_t n, std::uint64_t at) {
    if (!widthReachedBefore(n + 1)) {
      departOfWidth(at, colours_.from, [&] {
        return "the rule under the title is " + std::to_string(width_) +
               " wide; tolva makes it as wide as the title or the widest shown text";
      });
      return false;
    }
    count_ = static_cast<std::int64_t>(n);
    found_.choices.resize(n);
    const std::string screen = std::string(kScreenStart) + itemText(row(n + 1)) + itemText(left_);
    std::uint64_t line = at + kBatchLineEnd.size();
    bool over = false;
    if (expectLine(line, screen, {Kind::kScreen}) && expectLine(line, kInkeyLine, {Kind::kInkey}) &&
        expectLine(line, "", {Kind::kBlank}) &&
        expect(line, kFirstTestStart, {Kind::kTest, 1}, [] { return testHow(1); })) {
      found_.choices[0].testAt = line;
      over = readKey(1, line + kFirstTestStart.size());
    }
    if (!over) count_ = 0;
    return over;
  }

  // Choice i's key at `at`: at most four bytes, used by no choice before.
  bool readKey(std::size_t i, std::uint64_t at) {
    return unlessFailedBefore('k', i, static_cast<std::size_t>(count_), at, [&] { return readKeyTest(i, at); });
  }

  bool readKeyTest(std::size_t i, std::uint64_t at) {
    const std::uint64_t before = at + kKeyWidth + 1;
    bool anyKey = false;
    for (std::uint64_t end = p_.find(kKeyEnd, at, before); end != kNowhere; end = p_.find(kKeyEnd, end + 1, before)) {
      if (!tried()) return true;
      anyKey = true;
      const Span key{at, end};
      if (!keyHeld(i, key, end)) continue;
      found_.choices[i - 1].key = key;
      const std::uint64_t command = end + kKeyEnd.size();
      const Line line{Kind::kCommand, static_cast<std::int64_t>(i)};
      if (!expect(command, kCommandIndent, line, [&] {
            return "tolva writes the command of choice " + std::to_string(i) + " here, after 8 blanks";
          })) {
        continue;
      }
      if (readCommand(i, command + kCommandIndent.size())) return true;
    }
    if (!anyKey) departLongKey(i, at);
    return false;
  }

  bool keyHeld(std::size_t i, Span key, std::uint64_t reached) {
    if (const auto why = whyNoLineHolds(p_, key)) {
      depart(reached, key.from, [&] { return "the key " + *why; });
      return false;
    }
    const std::string bytes = p_.text(key);
    for (std::size_t j = 1; j < i; ++j) {
      const FoundChoice& before = found_.choices[j - 1];
      if (p_.text(before.key) != bytes) continue;
      historyMattered_ = true;
      departNaming(reached, key.from, "the key " + quoted(bytes) + " is tested at line ", before.testAt, 0,
                   " already; tolva refuses a key used twice");
      return false;
    }
    return true;
  }

  // A key test with no key of four bytes or fewer in it.
  void departLongKey(std::size_t i, std::uint64_t at) {
    const std::uint64_t lineEnd = trueLineEnd(at);
    const std::uint64_t end = p_.find(kKeyEnd, at, lineEnd == kNowhere ? kNowhere : lineEnd + 1);
    if (end != kNowhere && end - at > kKeyWidth) {
      depart(end, at, [&] { return "the key " + quotedText(p_, {at, end}) + " is longer than 4 characters"; });
    } else if (lineEnd == kNowhere) {
      departAtEnd({Kind::kTest, static_cast<std::int64_t>(i)});
    } else {
      depart(lineEnd, at, [&] { return testHow(i); });
    }
  }

  // Choice i's command at `from`: up to the next key test, or for the last
  // choice up to the fixed lines that end the program.
  bool readCommand(std::size_t i, std::uint64_t from) {
    const bool last = static_cast<std::int64_t>(i) == count_;
    const Line next = last ? Line{Kind::kElse} : Line{Kind::kTest, static_cast<std::int64_t>(i) + 1};
    return eachLineEnd(from, next, [&](std::uint64_t end) {
      const Span command{from, end};
      if (const auto why = whyNoLineHolds(p_, command)) {
        depart(end, from, [&] { return "the command " + *why; });
        return false;
      }
      found_.choices[i - 1].command = command;
      if (last) return readEnd(end);
      const std::uint64_t test = end + kBatchLineEnd.size();
      if (!expect(test, kNextTestStart, next, [&] { return testHow(i + 1); })) return false;
      found_.choices[i].testAt = test;
      return readKey(i + 1, test + kNextTestStart.size());
    });
  }

  // The fixed lines after the last command, and nothing after them.
  bool readEnd(std::uint64_t at) {
    std::uint64_t line = at + kBatchLineEnd.size();
    if (!expectLine(line, kElseLine, {Kind::kElse}) || !expectLine(line, kBeepLine, {Kind::kBeep}) ||
        !expectLine(line, kGotoLine, {Kind::kGoto}) || !expectLine(line, kEndiffLine, {Kind::kEndiff})) {
      return false;
    }
    if (line < p_.size()) {
      departNaming(line, line, "tolva's program for this menu ends at line ", line, -1, "");
      return false;
    }
    return accept();
  }

  // A whole reading: taken when tolva writes the program itself from it,
  // else where tolva's program differs is the departure.
  bool accept() {
    if (++compiles_ > kMostCompiles) {
      outOfTries_ = true;
      return true;
    }
    const RoundTrip trip = checkRoundTrip(p_, descriptionLinesOf(p_, found_));
    if (trip.outcome == RoundTrip::Outcome::kSame) {
      taken_ = true;
      return true;
    }
    historyMattered_ = true;
    // A whole reading tells more than any reading that stopped short.
    const std::uint64_t whole = p_.size() + 1;
    const bool kept = !departure_ || departure_->reached < whole;
    if (trip.outcome == RoundTrip::Outcome::kRefused) {
      depart(whole, 0, [] { return "tolva does not compile the texts read from it"; });
    } else if (trip.differsAt >= p_.size()) {
      depart(whole, p_.size(), [&] {
        return "the file ends here; tolva writes " + std::to_string(trip.tolvaLineEnds) + " lines for this menu";
      });
    } else if (trip.differsAt >= trip.tolvaSize) {
      depart(whole, trip.differsAt, [&] {
        return "tolva's program for this menu ends at line " + std::to_string(trip.tolvaLineEnds);
      });
    } else {
      depart(whole, trip.differsAt, [&] { return "tolva writes " + quoted(trip.tolvaLine) + " here for this menu"; });
      if (kept && !trip.tolvaLineCut) departure_->tolvaLine = trip.tolvaLine;
    }
    if (kept) departure_->kind = FoundDeparture::Kind::kWholeReading;
    return false;
  }

  // Tries each place where a text from `from` may end: every CR LF up to and
  // including the first one that no text holds (one not after a line feed of
  // the text), at most `most` bytes on. attempt(end) gets the CR LF's place
  // and returns true when the search is over. When the file ends with no
  // such CR LF, the departure is that of the line `next`.
  template <class Attempt>
  bool eachLineEnd(std::uint64_t from, Line next, Attempt&& attempt, std::uint64_t most = kNowhere) {
    const std::uint64_t before = most == kNowhere ? kNowhere : from + most + 1;
    for (std::uint64_t end = p_.find(kBatchLineEnd, from, before); end != kNowhere;
         end = p_.find(kBatchLineEnd, end + 1, before)) {
      if (!tried()) return true;
      if (attempt(end)) return true;
      if (end == from || p_.view(end - 1, 1) != "\n") return false;
    }
    if (before >= p_.size()) departAtEnd(next);
    return false;
  }

  // The first CR LF from `from` that no text starting there holds.
  std::uint64_t trueLineEnd(std::uint64_t from) {
    for (std::uint64_t end = p_.find(kBatchLineEnd, from); end != kNowhere; end = p_.find(kBatchLineEnd, end + 1)) {
      if (end == from || p_.view(end - 1, 1) != "\n") return end;
    }
    return kNowhere;
  }

  // The numbers of a line (items as tolva writes them) from `at` on: where
  // they end, or nothing after a departure told by how() at `line`.
  template <class How>
  std::optional<std::uint64_t> takeNumbers(std::uint64_t at, std::span<std::int64_t> values, std::uint64_t line,
                                           How&& how) {
    std::string_view rest = p_.view(at, kNumbersBytes);
    const std::size_t length = rest.size();
    const bool taken = takeItems(rest, values);
    const std::uint64_t end = at + (length - rest.size());
    if (taken) return end;
    depart(end, line, how);
    return std::nullopt;
  }

  // Whether piece stands at `at`; else a departure where it stops matching,
  // told by how(), or at the end of the file, which is where `line` was to be.
  template <class How>
  bool expect(std::uint64_t at, std::string_view piece, Line line, How&& how) {
    const std::string_view there = p_.view(at, piece.size());
    const auto same = static_cast<std::uint64_t>(
        std::mismatch(there.begin(), there.end(), piece.begin(), piece.begin() + there.size()).first - there.begin());
    if (same == piece.size()) return true;
    if (at + same >= p_.size()) {
      departAtEnd(line);
    } else {
      depart(at + same, at + same, how);
    }
    return false;
  }

  // A whole fixed line and its line end at `at`, which moves past them.
  bool expectLine(std::uint64_t& at, std::string_view text, Line line) {
    auto how = [&] {
      return text.empty() ? std::string("tolva writes an empty line here")
                          : "tolva writes " + quoted(text) + " here for this menu";
    };
    const std::optional<std::uint64_t> before = departure_ ? std::optional(departure_->reached) : std::nullopt;
    if (!expect(at, text, line, how) || !expect(at + text.size(), kBatchLineEnd, line, how)) {
      if (departure_ && (!before || departure_->reached != *before)) departure_->tolvaLine = std::string(text);
      return false;
    }
    at += text.size() + kBatchLineEnd.size();
    return true;
  }

  // Notes a departure of the reading that got to `reached`, unless another
  // got as far; how() makes its text only when it is kept.
  template <class How>
  void depart(std::uint64_t reached, std::uint64_t at, How&& how) {
    if (departure_ && reached <= departure_->reached) return;
    departure_.emplace();
    departure_->reached = reached;
    departure_->at = at;
    departure_->how = how();
  }

  // A departure of a text's width against the rule's.
  template <class How>
  void departOfWidth(std::uint64_t reached, std::uint64_t at, How&& how) {
    const bool kept = !departure_ || reached > departure_->reached;
    depart(reached, at, how);
    if (kept) departure_->kind = FoundDeparture::Kind::kTextWidth;
  }

  void departNaming(std::uint64_t reached, std::uint64_t at, std::string how, std::uint64_t lineOf,
                    std::int64_t plus, std::string after) {
    if (departure_ && reached <= departure_->reached) return;
    departure_.emplace();
    departure_->reached = reached;
    departure_->at = at;
    departure_->how = std::move(how);
    departure_->lineOf = lineOf;
    departure_->linePlus = plus;
    departure_->howAfter = std::move(after);
  }

  // The file ends where the line `line` is to be, or within it.
  void departAtEnd(Line line) {
    const std::uint64_t end = p_.size();
    if (!p_.endsWithLineEnd()) {
      depart(end, end, [] { return "the last line has no CR LF; tolva ends every line with one"; });
    } else if (count_ == 0) {
      depart(end, end, [] {
        return "the file ends here; tolva writes at least " + std::to_string(batchLineCount(1)) + " lines";
      });
    } else {
      // The lines so far, and those from the missing one on.
      const std::int64_t left = batchLineCount(count_) - batchLine(line.kind, count_, line.entry) + 1;
      departNaming(end, end, "the file ends here; tolva writes ", end, left, " lines for this menu");
    }
  }

  // Counts one try; false once the tries are spent.
  bool tried() {
    if (++tries_ <= kMostTries) return true;
    outOfTries_ = true;
    return false;
  }

  // The lines from a choice on are read the same way whatever the choices
  // before it hold, but for the keys they used and whether the rule's width
  // was reached (part of `kind`). So a place where the reading failed, with
  // no key refused as used before and no compile that differed, fails again
  // and is not read twice: the texts' pieces of the template cost a try
  // each, not a try for each way to pick among them.
  template <class Read>
  bool unlessFailedBefore(char kind, std::size_t i, std::size_t n, std::uint64_t at, Read&& read) {
    // Offsets stay below 2^52, choice numbers below 2^5.
    const std::uint64_t place = at << 12 | static_cast<std::uint64_t>(kind == 'k' ? 2 : kind == 'C' ? 1 : 0) << 10 |
                                static_cast<std::uint64_t>(i) << 5 | static_cast<std::uint64_t>(n);
    if (failed_.contains(place)) return false;
    const bool mattered = std::exchange(historyMattered_, false);
    const bool over = read();
    if (!over && !historyMattered_) failed_.insert(place);
    historyMattered_ = historyMattered_ || mattered;
    return over;
  }

  ProgramBytes& p_;
  FoundTexts found_;
  Span box_;                 // the box's colours, "FG on BG fill BG"
  Span colours_;             // the texts' colours with the blank after them
  std::int64_t top_ = 0;     // the row of the first choice
  std::int64_t left_ = 0;    // the column of the rule and the choices
  std::uint64_t width_ = 0;  // the rule's width
  std::int64_t count_ = 0;   // the number of choices, once the screen line is read
  std::size_t tries_ = 0;
  std::size_t compiles_ = 0;
  bool outOfTries_ = false;
  bool taken_ = false;
  std::optional<FoundDeparture> departure_;
  // Places where the reading failed for the texts read before them, and
  // whether a failure below the current place depended on those texts.
  std::unordered_set<std::uint64_t> failed_;
  bool historyMattered_ = false;
};

}  // namespace

TemplateReading readAlongTemplate(ProgramBytes& program) { return TemplateReader(program).read(); }

}  // namespace tolva::preview
