/*
 * Turns a failed compile into warnings that point at a line and say how to mend it.
 * explainRejection first looks for bare line feeds, since they upset the line count and the role
 * of each line; without them, explainFailure picks a helper by the failure code. The helpers for
 * line errors work from the kept lines, and some add the note that shiftNote draws from the line
 * roles. A helper that finds no cause returns an empty list.
 */
#include "preview/source/rejection_explanation.h"

#include <algorithm>
#include <optional>

#include "description/description_reader.h"
#include "description/menu_description.h"
#include "generator/batch_template.h"
#include "platform/ascii_text.h"
#include "platform/dos_path.h"
#include "preview/batch/batch_text.h"
#include "preview/batch/dos_name_explanation.h"
#include "preview/source/description_line_roles.h"

namespace tolva::preview {
namespace {

using LineEnd = LineReader::LineEnd;
using Lines = std::vector<DescriptionLine>;

constexpr std::int64_t kLongestKey = static_cast<std::int64_t>(kKeyWidth);
// The smallest menu is the header and one choice, 8 + 3 = 11 lines.
constexpr std::int64_t kFewestLines = kHeaderLines + kLinesPerEntry;
constexpr std::string_view kCounts = "a menu has 8 header lines and 3 per choice (11, 14, 17, ... up to 65 lines)";
constexpr std::string_view kHeaderSaid =
    "the six colours (screen, text and box, each a foreground and a background), the border style and the title";

// Description line `line` (from 1), or nothing past the lines kept.
const DescriptionLine* lineAt(const Lines& lines, std::int64_t line) {
  // A caller that goes by the line count rather than lines.size() must expect null. The pointer is
  // into lines and lasts no longer than they do.
  if (line < 1 || static_cast<std::size_t>(line) > lines.size()) return nullptr;
  return &lines[static_cast<std::size_t>(line - 1)];
}

Warning said(Severity severity, std::int64_t line, const Lines& lines, std::string text,
             WarningCode code = WarningCode::kNone) {
  const DescriptionLine* at = lineAt(lines, line);
  Warning warning;
  warning.line = static_cast<int>(line);
  warning.column = line > 0 ? static_cast<int>(at != nullptr ? at->column : 1) : 0;
  warning.severity = severity;
  warning.text = std::move(text);
  warning.code = code;
  return warning;
}

// What a line holds, spelled out.
std::string holding(const DescriptionLine& line) {
  std::string text = spelledOut(line.start);
  // start may be only the beginning of the line; the dots show that length counts more characters
  // than it holds.
  if (line.length > static_cast<std::int64_t>(line.start.size())) text += "...";
  return text;
}

std::string plural(std::int64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// Lines that end in LF alone are one line to tolva: that is the cause
// whatever tolva then says of the count.
std::optional<Warning> lineFeedError(const Lines& lines, std::string_view file) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const DescriptionLine& line = lines[i];
    const std::size_t lf = line.start.find('\n');
    if (lf == std::string::npos) continue;
    // The line feeds can be counted in full only when the whole line is kept; otherwise the text
    // gives no number.
    const bool whole = line.length == static_cast<std::int64_t>(line.start.size());
    // A line feed at the very end ends the editor's last line; any other starts one.
    const auto shown = std::count(line.start.begin(), line.start.end(), '\n') + (line.start.ends_with('\n') ? 0 : 1);
    // A start of "a\nb\nc" has two line feeds and none at the end, so 3 lines are shown; "a\nb\n"
    // gives 2.
    const std::string which = whole ? "the " + std::to_string(shown) + " lines an editor shows from here on"
                                    : "the lines an editor shows from here on";
    Warning error = said(Severity::kError, static_cast<std::int64_t>(i) + 1, lines,
                         "the lines end in LF alone, as Linux editors save them, and tolva ends a line only at CR "
                         "LF (or CR), so it reads " + which + " as one line. Convert the file with \"unix2dos " +
                             std::string(file) + "\", or save it with DOS line ends (CR LF) from the editor",
                         WarningCode::kLineEnds);
    // said gave the column where the line starts; the offset moves it to the line feed itself, so
    // column 1 and offset 5 give 6.
    error.column += static_cast<int>(lf);
    return error;
  }
  return std::nullopt;
}

// Lines that end in CR alone are lines to tolva, but most editors here show
// such a file as one line, so the line numbers may not be the editor's.
std::optional<Warning> carriageReturnNote(const Lines& lines, std::string_view file) {
  const bool crAlone = std::any_of(lines.begin(), lines.end(), [](const DescriptionLine& line) {
    return line.end == LineEnd::kCr;
  });
  if (!crAlone) return std::nullopt;
  return said(Severity::kNote, 1, lines,
              "the lines end in CR alone, as old Macintosh editors save them: tolva reads them as lines, but an "
              "editor here may show the file as one line and number its lines otherwise; \"mac2unix " +
                  std::string(file) + "\" and then \"unix2dos " + std::string(file) + "\" give it DOS line ends");
}

// Where the lines stop lining up, as the second reading of the line roles
// finds it: a note at the line to look at, when a line missing or one too
// many puts every line in its place.
std::optional<Warning> shiftNote(const Lines& lines) {
  using Found = DescriptionLayout::Found;
  const DescriptionLayout layout = describeLines(lines);
  if (layout.found != Found::kMissing && layout.found != Found::kExtra) return std::nullopt;
  std::string text = layout.whatIsWrong;
  if (text.ends_with('.')) text.pop_back();
  if (!text.empty()) text[0] = loweredAscii(text[0]);
  return said(Severity::kNote, layout.lineToLookAt, lines, std::move(text));
}

// The error comes before its note, and an empty note adds nothing. The local list hides the
// function said in this body.
std::vector<Warning> withNote(Warning error, std::optional<Warning> note) {
  std::vector<Warning> said{std::move(error)};
  if (note) said.push_back(std::move(*note));
  return said;
}

// The empty lines at the end that make the count wrong, or 0.
std::int64_t emptyLinesToDelete(const Lines& lines, std::int64_t count) {
  const std::int64_t over = (count - kHeaderLines) % kLinesPerEntry;
  if (count - over < kFewestLines) return 0;
  for (std::int64_t line = count - over + 1; line <= count; ++line) {
    const DescriptionLine* at = lineAt(lines, line);
    // A line that is not kept cannot be known to be empty, so it rules the deletion out.
    if (at == nullptr || at->length != 0) return 0;
  }
  return over;
}

// A count tolva refuses: the empty lines at the end, where the lines stop
// lining up, or the lines left after the last whole choice.
std::vector<Warning> lineCountErrors(const Lines& lines, std::int64_t count) {
  const std::string found = "the description has " + plural(count, "line", "lines") + "; " + std::string(kCounts);
  if (count < kHeaderLines) {
    return {said(Severity::kError, std::max<std::int64_t>(count, 1), lines,
                 found + ". The header lines are " + std::string(kHeaderSaid) +
                     "; each choice is its text, its command and its key",
                 WarningCode::kLineCount)};
  }
  const std::int64_t over = (count - kHeaderLines) % kLinesPerEntry;
  const std::int64_t first = count - over + 1;
  // The order matters: empty lines at the end and a shift each name a cause, and the bare number
  // of lines left over is told only when neither is found.
  if (const std::int64_t empty = emptyLinesToDelete(lines, count); empty > 0) {
    const std::string which = empty == 1 ? "line " + std::to_string(count) + ", the last, is empty: delete it"
                                         : "lines " + std::to_string(first) + " to " + std::to_string(count) +
                                               ", the last, are empty: delete them";
    return {said(Severity::kError, first, lines, found + ": " + which, WarningCode::kLineCount)};
  }
  if (std::optional<Warning> shift = shiftNote(lines)) {
    // The error takes the line of the note, so both lead to the same place.
    return withNote(said(Severity::kError, shift->line, lines, found, WarningCode::kLineCount), std::move(shift));
  }
  const std::int64_t whole = (count - kHeaderLines) / kLinesPerEntry;
  std::string text = found + ": after " + plural(whole, "whole choice", "whole choices") + " there " +
                     (over == 1 ? "is 1 line" : "are 2 lines") + " more, from line " + std::to_string(first) + ". ";
  text += over == 1 ? "Is it a choice's text without its command and key, or a line too many?"
                    : "A choice is its text, its command and its key: is one of them missing?";
  return {said(Severity::kError, first, lines, std::move(text), WarningCode::kLineCount)};
}

// The first key line longer than a key, as tolva's first pass meets it.
std::vector<Warning> keyTooLongErrors(const Lines& lines) {
  for (std::int64_t line = entryKeyLine(1); line <= static_cast<std::int64_t>(lines.size()); line += kLinesPerEntry) {
    const DescriptionLine& key = *lineAt(lines, line);
    if (key.length <= kLongestKey) continue;
    std::optional<Warning> shift = shiftNote(lines);
    const std::int64_t entry = (line - kHeaderLines) / kLinesPerEntry;
    std::string text = "line " + std::to_string(line) + " is the key of choice " + std::to_string(entry) +
                       " and holds " + holding(key) + " (" + plural(key.length, "character", "characters") +
                       "); a key has at most 4";
    // With a shift, the long line may be a text or a command out of its place, so the advice to
    // shorten it gives way to the note.
    text += shift ? ", and the lines do not line up as text, command and key (see the note)"
                  : ": shorten it (one character, or @ and a key code such as @59 for F1)";
    return withNote(said(Severity::kError, line, lines, std::move(text), WarningCode::kKeyTooLong), std::move(shift));
  }
  return {};
}

std::vector<Warning> borderStyleErrors(const Lines& lines) {
  const DescriptionLine* style = lineAt(lines, kBorderStyleLine);
  if (style == nullptr) return {};
  std::string text = "line 7, the border style, holds " + holding(*style) +
                     "; the border style is 1, 2, 3 or 4 alone on the line (1 single lines, 2 double, 3 single "
                     "across and double down, 4 double across and single down)";
  // A tab is told as the cause by itself, and the lines are then not searched for a shift.
  const bool tab = style->start.find('\t') != std::string::npos;
  if (tab) text += ". A tab is no blank to tolva: delete it";
  return withNote(said(Severity::kError, kBorderStyleLine, lines, std::move(text), WarningCode::kBorderStyle),
                  tab ? std::nullopt : shiftNote(lines));
}

std::vector<Warning> sameKeyErrors(const Lines& lines, std::int64_t entries) {
  // Takes the first choice that repeats an earlier key: with keys A, B, B, A it tells choice 3
  // against 2, not 4 against 1. Empty keys are equal too, so two choices without a key are caught
  // here.
  for (std::int64_t i = 2; i <= entries; ++i) {
    const DescriptionLine* key = lineAt(lines, entryKeyLine(i));
    // entries comes from the line count, so this key line may not be kept. When it is, the earlier
    // ones are too, and the inner loop needs no null check.
    if (key == nullptr) break;
    for (std::int64_t j = 1; j < i; ++j) {
      const DescriptionLine& earlier = *lineAt(lines, entryKeyLine(j));
      if (earlier.start != key->start) continue;
      const std::string choice = "choice " + std::to_string(i);
      const std::string other = "choice " + std::to_string(j) + " (line " + std::to_string(entryKeyLine(j)) + ")";
      std::string text = key->start.empty()
                             ? choice + " has no key (its key line is empty), and neither has " + other +
                                   ": only one choice may go without a key"
                             : "the key " + quoted(key->start) + " of " + choice + " is the key of " + other +
                                   " too: each choice needs a key of its own";
      return {said(Severity::kError, entryKeyLine(i), lines, std::move(text) + "; change one of them",
                   WarningCode::kSameKey),
              said(Severity::kNote, entryKeyLine(j), lines,
                   "the key of choice " + std::to_string(j) + " is here")};
    }
  }
  return {};
}

// A name tolva could not open: the one being opened when it failed.
const std::string& failedName(const CompiledDescription& compiled) {
  // Returns a reference into compiled, which must outlive it. A failure anywhere but in creating
  // the output is put down to the description's path.
  return compiled.failureSite == Site::kCreateOutput ? compiled.paths.outputPath : compiled.paths.descriptionPath;
}

std::vector<Warning> nameErrors(const CompiledDescription& compiled) {
  const std::string& name = failedName(compiled);
  if (compiled.failure == FailureCode::kUsage) {
    return {Warning{0, "the name holds a blank, and tolva takes all it is given as one name: DOS names hold no "
                       "blanks, so rename the file without it",
                    {}, 0, Severity::kError, WarningCode::kBlankInName}};
  }
  if (compiled.failure == FailureCode::kDeviceUnavailable && hasDriveLetter(name)) {
    return {Warning{0, "the name begins with the drive " + std::string(name.substr(0, 2)) +
                           ", and here tolva has no drives: give the path without it",
                    {}, 0, Severity::kError, WarningCode::kDriveLetter}};
  }
  // Also reached with kDeviceUnavailable when the name has no drive letter. A name that breaks no
  // rule gives an empty list, and tolva's own report stands alone.
  if (const std::optional<std::string> fault = dosNameFaultText(name)) {
    return {Warning{0, *fault, {}, 0, Severity::kError, WarningCode::kDosName}};
  }
  return {};
}

std::vector<Warning> explainFailure(const CompiledDescription& compiled) {
  const Lines& lines = compiled.descriptionLines;
  const std::int64_t count = compiled.lineCount;
  // Below 8 lines the division could give a negative number of choices, so it is set to 0.
  const std::int64_t entries = count >= kHeaderLines ? (count - kHeaderLines) / kLinesPerEntry : 0;
  switch (compiled.failure) {
    case FailureCode::kWrongLineCount: return lineCountErrors(lines, count);
    case FailureCode::kKeyTooLong: return keyTooLongErrors(lines);
    case FailureCode::kBadBorderStyle: return borderStyleErrors(lines);
    case FailureCode::kSameKey: return sameKeyErrors(lines, entries);
    case FailureCode::kTooManyEntries:
      return {said(Severity::kError, entryDescriptionLine(kMaxEntries + 1), lines,
                   "choice 20 starts here: the description has " + std::to_string(entries) + " choices (" +
                       std::to_string(count) + " lines), and a menu has at most 19. Make the rest a menu of its "
                       "own, started from this one by a choice whose command is its name",
                   WarningCode::kTooManyChoices)};
    case FailureCode::kSubscriptOutOfRange:
      // There is no choice line to point at, so the error goes to the title, the last header line.
      return {said(Severity::kError, kTitleLine, lines,
                   "this description ends after its 8 header lines, with no choice: add three lines for each "
                   "choice, its text, its command and its key (a menu has 1 to 19 choices)",
                   WarningCode::kNoChoice)};
    case FailureCode::kBadFileName:
    case FailureCode::kDeviceUnavailable:
    case FailureCode::kUsage: return nameErrors(compiled);
    default: return {};
  }
}

}  // namespace

std::vector<Warning> explainRejection(const CompiledDescription& compiled, std::string_view file) {
  if (compiled.outcome != CompiledDescription::Outcome::kFailed) return {};
  std::vector<Warning> explained;
  if (const std::optional<Warning> lineFeeds = lineFeedError(compiled.descriptionLines, file)) {
    explained.push_back(*lineFeeds);
  } else {
    explained = explainFailure(compiled);
  }
  // The note on CR goes only with an error: when nothing is explained the list stays empty, which
  // tells callers that there is nothing to add.
  if (!explained.empty()) {
    if (const std::optional<Warning> note = carriageReturnNote(compiled.descriptionLines, file)) {
      explained.push_back(*note);
    }
  }
  return explained;
}

std::string explainedFile(const CompiledDescription& compiled) {
  // Falls back to the name that failed, in lower case, when no description path was recorded.
  return compiled.descriptionPath.empty() ? lowerCased(failedName(compiled)) : compiled.descriptionPath;
}

std::string explainedRejectionText(const CompiledDescription& compiled, std::string_view file) {
  std::string text;
  for (const Warning& warning : explainRejection(compiled, file)) text += warningLineOf(file, warning) + "\n";
  return text;
}

}  // namespace tolva::preview
