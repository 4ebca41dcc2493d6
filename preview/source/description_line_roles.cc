/*
 * Gives each line of a description the role its place makes it and, when the lines do not line up,
 * looks for one or two lines missing or too many that would put them right. Each candidate reading
 * is a Shift, which everyLineFits tests by the line count, the key lengths and the border style,
 * the only things a place can be checked by. findShift gathers the readings that fit into a range,
 * and showMissing, showExtra or showUnplaced then marks the lines and words the sentence. Those
 * three index into the layout, so it must already hold one entry for each line.
 */
#include "preview/source/description_line_roles.h"

#include <optional>

#include "description/description_reader.h"
#include "description/menu_description.h"
#include "generator/batch_template.h"

namespace tolva::preview {
namespace {

constexpr std::int64_t kMostLines = kHeaderLines + kLinesPerEntry * kMaxEntries;

bool isKeyPlace(std::int64_t place) { return place > kHeaderLines && (place - kHeaderLines) % kLinesPerEntry == 0; }

bool countFits(std::int64_t lines) {
  return lines > kHeaderLines && (lines - kHeaderLines) % kLinesPerEntry == 0 && lines <= kMostLines;
}

// Whether a line can stand at a place as tolva checks it there.
bool fitsPlace(const DescriptionLine& line, std::int64_t place) {
  if (isKeyPlace(place)) return line.length <= static_cast<std::int64_t>(kKeyWidth);
  // The length is tested first, so an empty or longer line fails before its first byte is looked
  // at.
  if (place == kBorderStyleLine) return line.length == 1 && line.start[0] >= '1' && line.start[0] <= '4';
  return true;
}

// A reading of the lines with `delta` lines missing just above line `from`
// (delta > 0) or the -delta lines from `from` on being too many (delta < 0).
struct Shift {
  std::int64_t from = 0;
  std::int64_t delta = 0;

  // The place line i is meant for; none for a line too many.
  std::optional<std::int64_t> placeOf(std::int64_t i) const {
    if (i < from) return i;
    if (delta > 0) return i + delta;
    if (i < from - delta) return std::nullopt;
    return i + delta;
  }
};

bool everyLineFits(const std::vector<DescriptionLine>& lines, const Shift& shift) {
  const auto count = static_cast<std::int64_t>(lines.size());
  // The count does not depend on where the shift starts: 13 lines can only be read as 14 or 11, so
  // deltas -1 and 2 fail here at once.
  if (!countFits(count + shift.delta)) return false;
  for (std::int64_t i = 1; i <= count; ++i) {
    const std::optional<std::int64_t> place = shift.placeOf(i);
    if (place && !fitsPlace(lines[static_cast<std::size_t>(i - 1)], *place)) return false;
  }
  return true;
}

// The latest and earliest lines where `delta` lines can be missing or too
// many with every line fitting; none when there is no such line.
struct ShiftRange {
  std::int64_t delta = 0;
  std::int64_t earliest = 0;
  std::int64_t latest = 0;
};
std::optional<ShiftRange> findShift(const std::vector<DescriptionLine>& lines) {
  const auto count = static_cast<std::int64_t>(lines.size());
  // One line is tried before two: 12 lines are read as 11 with one too many before they are read
  // as 14 with two missing.
  for (const std::int64_t delta : {1, -1, 2, -2}) {
    std::optional<ShiftRange> range;
    // A line can be missing after the last one, hence count + 1. Lines too many must exist, so for
    // 13 lines and delta -2 the last start is 12.
    const std::int64_t last = delta > 0 ? count + 1 : count + delta + 1;
    // Going down, the first fit is the latest and each further one becomes the earliest. The fits
    // form one unbroken run: lines above a start that fit unmoved also do so for every smaller
    // start, and lines below it that fit moved also do so for every larger one.
    for (std::int64_t from = last; from >= 1; --from) {
      if (!everyLineFits(lines, Shift{from, delta})) continue;
      if (!range) range = ShiftRange{delta, from, from};
      range->earliest = from;
    }
    if (range) return range;
  }
  return std::nullopt;
}

std::string linesWord(std::int64_t n) { return n == 1 ? "One line" : std::to_string(n) + " lines"; }

// Where lines are too many: at an empty line if one lies where they can be.
std::int64_t extraFrom(const std::vector<DescriptionLine>& lines, const ShiftRange& range) {
  // Every start in the range fits, so this may pick freely among them. With two lines too many,
  // both must be empty.
  for (std::int64_t from = range.latest; from >= range.earliest; --from) {
    bool empty = true;
    for (std::int64_t i = from; i < from - range.delta; ++i) empty = empty && lines[static_cast<std::size_t>(i - 1)].length == 0;
    if (empty) return from;
  }
  return range.latest;
}

void showMissing(DescriptionLayout& layout, const ShiftRange& range) {
  const auto count = static_cast<std::int64_t>(layout.lines.size());
  const Shift shift{range.latest, range.delta};
  for (std::int64_t i = range.latest; i <= count; ++i) {
    LineRole& line = layout.lines[static_cast<std::size_t>(i - 1)];
    line.fit = LineRole::Fit::kShifted;
    line.seems = roleOfPlace(*shift.placeOf(i));
  }
  layout.found = DescriptionLayout::Found::kMissing;
  const std::string missing = linesWord(range.delta) + (range.delta == 1 ? " seems" : " seem") + " to be missing";
  if (range.latest > count) {
    layout.lineToLookAt = count;
    layout.whatIsWrong = missing + " at the end: " + roleOfPlace(count + 1) + (range.delta == 1 ? "" : " and what follows") +
                         ", after line " + std::to_string(count) + ".";
    return;
  }
  layout.lineToLookAt = range.latest;
  std::string where = "between line " + std::to_string(range.earliest - 1) + " and line " + std::to_string(range.latest);
  if (range.earliest == range.latest) where = "just above line " + std::to_string(range.latest);
  if (range.earliest == 1) where = "above line " + std::to_string(range.latest);
  layout.whatIsWrong = missing + " " + where + ": line " + std::to_string(range.latest) + " looks like " +
                       layout.lines[static_cast<std::size_t>(range.latest - 1)].seems + ", but tolva reads it as " +
                       layout.lines[static_cast<std::size_t>(range.latest - 1)].role + ".";
}

void showExtra(DescriptionLayout& layout, const std::vector<DescriptionLine>& lines, const ShiftRange& range) {
  const std::int64_t from = extraFrom(lines, range);
  const Shift shift{from, range.delta};
  bool empty = true;
  for (std::int64_t i = from; i <= static_cast<std::int64_t>(lines.size()); ++i) {
    LineRole& line = layout.lines[static_cast<std::size_t>(i - 1)];
    const std::optional<std::int64_t> place = shift.placeOf(i);
    if (!place) {
      line.fit = LineRole::Fit::kExtra;
      empty = empty && lines[static_cast<std::size_t>(i - 1)].length == 0;
    } else if (*place != i) {
      line.fit = LineRole::Fit::kShifted;
      line.seems = roleOfPlace(*place);
    }
  }
  const std::int64_t extra = -range.delta;
  layout.found = DescriptionLayout::Found::kExtra;
  layout.lineToLookAt = from;
  layout.whatIsWrong = (extra == 1 ? "Line " + std::to_string(from) + " seems to be one line"
                                   : "Lines " + std::to_string(from) + " and " + std::to_string(from + 1) + " seem to be two lines") +
                       " too many" + (empty ? " (empty)" : "") + ": without " + (extra == 1 ? "it" : "them") +
                       ", every line is in its place.";
}

// Lines past the last whole choice, or past the most a menu has.
void showUnplaced(DescriptionLayout& layout) {
  const auto count = static_cast<std::int64_t>(layout.lines.size());
  std::int64_t first = count + 1;
  if (count > kMostLines) {
    first = kMostLines + 1;
  } else if (count > kHeaderLines) {
    // Of 12 lines the last is left over, of 13 the last two; 14 give first 15, so none is marked.
    first = count - (count - kHeaderLines) % kLinesPerEntry + 1;
  }
  for (std::int64_t i = first; i <= count; ++i) layout.lines[static_cast<std::size_t>(i - 1)].fit = LineRole::Fit::kExtra;
  if (countFits(count)) return;
  layout.found = DescriptionLayout::Found::kCount;
  layout.lineToLookAt = count;
  layout.whatIsWrong = "The description has " + std::to_string(count) + " lines; a menu has 8 lines and 3 for each choice, from 1 to " +
                       std::to_string(kMaxEntries) + " choices (11, 14, 17, ... or " + std::to_string(kMostLines) + " lines).";
}

}  // namespace

std::string roleOfPlace(std::int64_t line) {
  switch (line) {
    case kScreenFgLine: return "screen colour";
    case kScreenBgLine: return "screen background";
    case kTextFgLine: return "text colour";
    case kTextBgLine: return "text background and box fill";
    case kBoxFgLine: return "border colour";
    case kBoxBgLine: return "border background";
    case kBorderStyleLine: return "border style (1 to 4)";
    case kTitleLine: return "title";
    default: break;
  }
  static constexpr std::string_view kFields[] = {"text", "command", "key"};
  const std::int64_t entry = (line - kHeaderLines - 1) / kLinesPerEntry + 1;
  return "choice " + std::to_string(entry) + ": " + std::string(kFields[(line - kHeaderLines - 1) % kLinesPerEntry]);
}

DescriptionLayout describeLines(const std::vector<DescriptionLine>& lines) {
  DescriptionLayout layout;
  const auto count = static_cast<std::int64_t>(lines.size());
  for (std::int64_t i = 1; i <= count; ++i) layout.lines.push_back(LineRole{roleOfPlace(i), LineRole::Fit::kInPlace, {}});
  // A delta of 0 moves nothing, so this tests the lines as they stand. With 8 lines or fewer, two
  // more could not make up a choice, so no shift is sought.
  if (count <= kHeaderLines || everyLineFits(lines, Shift{count + 1, 0})) {
    showUnplaced(layout);
    return layout;
  }
  const std::optional<ShiftRange> shift = findShift(lines);
  if (!shift) {
    showUnplaced(layout);
  } else if (shift->delta > 0) {
    showMissing(layout, *shift);
  } else {
    showExtra(layout, lines, *shift);
  }
  return layout;
}

}  // namespace tolva::preview
