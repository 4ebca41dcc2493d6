#include "preview/source/description_warnings.h"

#include <algorithm>
#include <map>

#include "generator/batch_template.h"
#include "platform/ascii_text.h"
#include "preview/batch/batch_text.h"
#include "preview/source/description_content_warnings.h"
#include "preview/screen/cp437.h"

namespace tolva::preview {
namespace {

using Kind = WarningAbout::Kind;

constexpr std::int64_t kShownTextWidth = 80;   // tolva keeps this much of a choice's text
constexpr std::int64_t kWidestFitting = 76;    // the widest text whose box fits on the screen
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Description line `line` (from 1); an empty one past the lines read (the
// file may have changed since tolva compiled it).
const DescriptionLine& lineAt(const std::vector<DescriptionLine>& lines, std::int64_t line) {
  static const DescriptionLine kNone;
  return line >= 1 && static_cast<std::size_t>(line) <= lines.size() ? lines[static_cast<std::size_t>(line - 1)] : kNone;
}

// What the description says about the menu's size.
struct MenuShape {
  std::int64_t entries = 0;
  std::int64_t width = 0;        // the widest text, as tolva measures it
  std::int64_t widestLine = kTitleLine;
};

MenuShape shapeOf(const std::vector<DescriptionLine>& lines) {
  MenuShape shape;
  if (lines.size() >= 11) shape.entries = static_cast<std::int64_t>(lines.size() - 8) / 3;
  shape.width = lineAt(lines, kTitleLine).length;
  for (std::int64_t entry = 1; entry <= shape.entries; ++entry) {
    const std::int64_t width = std::min(lineAt(lines, entryDescriptionLine(entry)).length, kShownTextWidth);
    if (width > shape.width) {
      shape.width = width;
      shape.widestLine = entryDescriptionLine(entry);
    }
  }
  return shape;
}

bool isEntryLine(std::int64_t line, std::int64_t field) { return line > kTitleLine && (line - 9) % 3 == field; }

// The description line's part, in a warning's words.
std::string whatIs(std::int64_t line) {
  if (line <= kBoxBgLine) return "the colour word of this line";
  if (line == kBorderStyleLine) return "the border style";
  if (line == kTitleLine) return "the title";
  if (isEntryLine(line, 0)) return "this choice's text";
  if (isEntryLine(line, 1)) return "this command";
  return "this key";
}

// The part of the drawn menu a batch line shows, for the list of what 4DOS refuses.
std::string shownPart(const BatchLineOrigin& origin, int batchLine) {
  switch (origin.kind) {
    case BatchLineKind::kDrawbox: return "the box";
    case BatchLineKind::kTitle: return "the title";
    case BatchLineKind::kRule: return "the rule";
    case BatchLineKind::kChoice: return "the text of choice " + std::to_string(origin.entry);
    case BatchLineKind::kScreen: return "the cursor's place below the menu";
    default: return "batch line " + std::to_string(batchLine);
  }
}

// The line a warning on a line of this kind belongs to when it names no word.
std::int64_t defaultLine(const BatchLineOrigin& origin, const MenuShape& shape) {
  switch (origin.kind) {
    case BatchLineKind::kCls: return kScreenFgLine;
    case BatchLineKind::kDrawbox:
      if (shape.width > kWidestFitting) return shape.widestLine;
      return kBorderStyleLine;
    case BatchLineKind::kTitle: return kTitleLine;
    case BatchLineKind::kRule:
    case BatchLineKind::kScreen: return shape.widestLine;
    case BatchLineKind::kChoice: return entryDescriptionLine(origin.entry);
    case BatchLineKind::kTest: return entryKeyLine(origin.entry);
    case BatchLineKind::kCommand: return entryCommandLine(origin.entry);
    default: return 0;
  }
}

// The description line a batch warning belongs to.
std::int64_t targetLine(const Warning& warning, const BatchLineOrigin& origin, const MenuShape& shape,
                        const std::vector<DescriptionLine>& lines) {
  switch (warning.about.kind) {
    case Kind::kWord: {
      const std::string_view word = std::string_view(warning.about.word).substr(0, kKeptLineBytes / 2);
      for (const std::int64_t line : origin.descriptionLines) {
        if (!word.empty() && lineAt(lines, line).start.find(word) != std::string::npos) {
          return line;
        }
      }
      // A colour line left empty: the word 4DOS stumbles on is the one after the gap.
      for (const std::int64_t line : origin.descriptionLines) {
        if (line <= kBoxBgLine && lineAt(lines, line).length == 0) return line;
      }
      break;
    }
    case Kind::kRow:
      if (shape.entries > 0) return entryDescriptionLine(shape.entries);
      break;
    case Kind::kColumn: return shape.widestLine;
    case Kind::kLength: {
      if (origin.kind == BatchLineKind::kRule) return shape.widestLine;
      std::int64_t longest = 0;
      for (const std::int64_t line : origin.descriptionLines) {
        if (longest == 0 || lineAt(lines, line).length > lineAt(lines, longest).length) {
          longest = line;
        }
      }
      if (longest != 0) return longest;
      break;
    }
    case Kind::kCommand: break;
  }
  return defaultLine(origin, shape);
}

// The batch warning at description line `line` (0 for none), with the
// column of the word it is about, or of the line's text.
Warning atDescriptionLine(Warning warning, std::int64_t line, const std::vector<DescriptionLine>& lines) {
  warning.line = static_cast<int>(line);
  warning.column = 0;
  if (line == 0) return warning;
  const DescriptionLine& at = lineAt(lines, line);
  const std::size_t word =
      warning.about.kind == Kind::kWord ? placeOfWord(at.start, warning.about.word) : std::string::npos;
  warning.column = static_cast<int>(at.column + (word == std::string::npos ? 0 : static_cast<std::int64_t>(word)));
  return warning;
}

std::string listed(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

// The warnings one cause sets off, gathered at the line of the cause.
struct Gathered {
  bool columns = false, length = false;
  std::vector<std::string> refused;    // the parts of the menu 4DOS refuses
  std::vector<std::string> refusedAt;  // their batch lines
  std::vector<std::string> longLines;  // batch lines over 511 bytes
};

std::string gatheredText(std::int64_t line, const Gathered& gathered, const MenuShape& shape,
                         const std::vector<DescriptionLine>& lines) {
  std::vector<std::string> causes;
  if (gathered.columns) {
    causes.push_back(whatIs(line) + " is " + std::to_string(shape.width) +
                     " characters wide, the widest text of the menu, so the box is " + std::to_string(shape.width + 4) +
                     " columns wide, more than the 80 of the screen (texts of up to " + std::to_string(kWidestFitting) +
                     " characters fit)");
  }
  if (gathered.length) {
    const bool several = gathered.longLines.size() > 1;
    causes.push_back(whatIs(line) + " is " + std::to_string(lineAt(lines, line).length) +
                     " characters long, which makes batch line" + (several ? "s " : " ") + listed(gathered.longLines) +
                     " longer than the 511 bytes 4DOS reads as one line: 4DOS runs the first 511 bytes of " +
                     (several ? "each" : "it") + " and then the rest as a line of its own");
  }
  std::string text = causes[0];
  for (std::size_t i = 1; i < causes.size(); ++i) text += "; and " + causes[i];
  if (!gathered.refused.empty()) {
    const bool several = gathered.refusedAt.size() > 1;
    text += ": 4DOS refuses " + listed(gathered.refused) + " (batch line" + (several ? "s " : " ") +
            listed(gathered.refusedAt) + ")";
  }
  return text;
}

// The checks of the description's own bytes.
void checkDescriptionText(const std::vector<DescriptionLine>& lines, std::vector<Warning>& warnings) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int line = static_cast<int>(i) + 1;
    std::string_view text = lines[i].start;
    if (i == 0 && text.starts_with(kByteOrderMark)) {
      addWarning(warnings, line, WarningCode::kByteOrderMark,
                 "the description starts with a UTF-8 byte-order mark (the bytes EF BB BF), which 4DOS reads as the "
                 "first three characters of the screen colour, " + quoted(text.substr(0, 20)) +
                     ", and so refuses the cls: save the description without a byte-order mark, in code page 437");
      text.remove_prefix(kByteOrderMark.size());
    }
    if (looksLikeUtf8(text)) {
      const std::string meant = cp437OfUtf8(text).value_or(std::string());
      std::string said = "this line is UTF-8 text, but 4DOS reads each byte as a character of code page 437: it shows " +
                         shortened(meant) + " as " + shortened(text);
      if (line == kTitleLine || isEntryLine(line, 0)) {
        said += ", and sizes the box by bytes (" + std::to_string(text.size()) + " bytes for " +
                std::to_string(meant.size()) + " characters)";
      }
      addWarning(warnings, line, WarningCode::kUtf8, said + "; save the description in code page 437");
    }
  }
}

}  // namespace

int descriptionLineOfBatchLine(int line, const std::vector<DescriptionLine>& lines) {
  const MenuShape shape = shapeOf(lines);
  return static_cast<int>(defaultLine(batchLineOrigin(line, shape.entries), shape));
}

std::vector<Warning> descriptionWarnings(const std::vector<Warning>& batchWarnings,
                                         const std::vector<DescriptionLine>& lines) {
  const MenuShape shape = shapeOf(lines);
  const bool byteOrderMark = !lines.empty() && lines[0].start.starts_with(kByteOrderMark);
  std::vector<Warning> warnings;
  std::map<std::int64_t, Gathered> gathered;
  for (const Warning& warning : batchWarnings) {
    const BatchLineOrigin origin = batchLineOrigin(warning.line, shape.entries);
    const std::int64_t line = targetLine(warning, origin, shape, lines);
    // A byte-order mark spoils the first colour word; its own warning says so.
    if (byteOrderMark && line == kScreenFgLine) continue;
    const Kind kind = warning.about.kind;
    // Every menu tolva writes fits the screen's rows; only its width can
    // put the box off the screen.
    if (kind != Kind::kColumn && kind != Kind::kLength) {
      addWarning(warnings, atDescriptionLine(warning, line, lines));
      continue;
    }
    Gathered& cause = gathered[line];
    const std::string at = std::to_string(warning.line);
    if (kind == Kind::kLength) {
      cause.length = true;
      cause.longLines.push_back(at);
      continue;
    }
    cause.columns = true;
    if (std::find(cause.refusedAt.begin(), cause.refusedAt.end(), at) == cause.refusedAt.end()) {
      cause.refused.push_back(shownPart(origin, warning.line));
      cause.refusedAt.push_back(at);
    }
  }
  for (const auto& [line, cause] : gathered) {
    const WarningCode code = cause.columns ? WarningCode::kBoxTooWide : WarningCode::kLongLine;
    addWarning(warnings, atDescriptionLine(Warning{0, gatheredText(line, cause, shape, lines), {}, 0,
                                                   Severity::kWarning, code},
                                           line, lines));
  }
  checkDescriptionText(lines, warnings);
  warnAboutDescriptionContent(lines, warnings);
  // What names no column of its own stands at the start of its line's text.
  for (Warning& warning : warnings) {
    if (warning.line > 0 && warning.column == 0) warning.column = static_cast<int>(lineAt(lines, warning.line).column);
  }
  return sortedByLine(std::move(warnings));
}

}  // namespace tolva::preview
