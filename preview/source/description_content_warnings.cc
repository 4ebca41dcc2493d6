/*
 * Warns about description content that compiles but shows or runs badly: invisible colours, an
 * empty title, tabs, empty choices and missing commands. The entry point first makes sure that the
 * lines form whole entries, then checks the colours and the title, then each choice in turn. All
 * checks share one warning list, which may already hold warnings from elsewhere; an empty choice
 * removes those on its own lines.
 */
#include "preview/source/description_content_warnings.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "description/description_reader.h"
#include "generator/batch_template.h"
#include "preview/batch/batch_text.h"
#include "preview/batch/colour_words.h"

namespace tolva::preview {
namespace {

using Lines = std::vector<DescriptionLine>;

// Lines count from 1 and the index is not checked, so callers must pass a line that exists.
const DescriptionLine& lineAt(const Lines& lines, std::int64_t line) {
  return lines[static_cast<std::size_t>(line - 1)];
}

// The offset counts from the start of the kept text, and the line's own column is added to it:
// text starting at column 3 with a tab at offset 5 is reported at column 8.
void add(std::vector<Warning>& warnings, const Lines& lines, std::int64_t line, std::size_t offset, std::string text,
         WarningCode code) {
  Warning warning;
  warning.line = static_cast<int>(line);
  warning.column = static_cast<int>(lineAt(lines, line).column + static_cast<std::int64_t>(offset));
  warning.text = std::move(text);
  warning.code = code;
  addWarning(warnings, std::move(warning));
}

// The division drops an unfinished last entry, and a description with nothing after its header has
// 0 entries.
std::int64_t entriesOf(const Lines& lines) {
  const auto count = static_cast<std::int64_t>(lines.size());
  return count > kHeaderLines ? (count - kHeaderLines) / kLinesPerEntry : 0;
}

bool isEmptyChoice(const Lines& lines, std::int64_t entry) {
  for (const std::int64_t line : {entryDescriptionLine(entry), entryCommandLine(entry), entryKeyLine(entry)}) {
    if (lineAt(lines, line).length != 0) return false;
  }
  return true;
}

// The colour the attribute's foreground shows and the one its background
// shows: bit 7 blinks on a VGA text screen, so a bright background shows
// as the plain one.
bool sameColours(std::uint8_t attribute) { return (attribute & 0x0F) == ((attribute >> 4) & 0x07); }

// The colour pair of two colour lines as the batch program writes them,
// "fg on bg"; nothing when 4DOS would refuse it (its own warning says so).
std::optional<std::uint8_t> colourPair(const Lines& lines, std::int64_t fgLine) {
  // The background is taken from the line right after the foreground: "red" and "blue" become "red
  // on blue".
  const std::string pair = lineAt(lines, fgLine).start + " on " + lineAt(lines, fgLine + 1).start;
  const std::vector<Word> words = splitWords(pair);
  const ColourParse parse = parseColourPair(words, 0);
  // Words left over after the pair also give nothing, since the lines then hold more than two
  // colours.
  if (!parse.attribute || parse.next != words.size()) return std::nullopt;
  return parse.attribute;
}

void warnAboutInvisibleColours(const Lines& lines, std::vector<Warning>& warnings) {
  struct Pair {
    std::int64_t fgLine;
    std::string_view what;
  };
  for (const Pair& pair : {Pair{kTextFgLine, "the title, the rule and the choices' texts"},
                           Pair{kBoxFgLine, "the box's border"}}) {
    const std::optional<std::uint8_t> attribute = colourPair(lines, pair.fgLine);
    // Attribute 0x91 is caught, as foreground 1 meets background 1 once the blink bit is masked
    // off; 0x99 is not, as 9 differs from 1.
    if (!attribute || !sameColours(*attribute)) continue;
    add(warnings, lines, pair.fgLine, 0,
        quoted(lineAt(lines, pair.fgLine).start) + " is the colour of its background on line " +
            std::to_string(pair.fgLine + 1) + ", " + quoted(lineAt(lines, pair.fgLine + 1).start) + ": 4DOS draws " +
            std::string(pair.what) + " in it, and they cannot be seen; give one of the two lines another colour",
        WarningCode::kInvisibleText);
  }
}

// A tab in a shown text: 4DOS was seen to show it as one blank.
void warnAboutTab(const Lines& lines, std::int64_t line, std::string_view what, std::vector<Warning>& warnings) {
  // Only the first tab is reported, and only within the part of the line that was kept.
  const std::size_t tab = lineAt(lines, line).start.find('\t');
  if (tab == std::string::npos) return;
  add(warnings, lines, line, tab,
      std::string(what) + " holds a tab, which 4DOS shows as one blank (and tolva counts as one character): write "
      "blanks instead",
      WarningCode::kTabInText);
}

// The erasing must come before the add: the new warning stands on the first of the same lines and
// would be erased with the others.
void warnAboutEmptyChoice(const Lines& lines, std::int64_t entry, std::vector<Warning>& warnings) {
  const std::int64_t first = entryDescriptionLine(entry);
  const std::int64_t last = entryKeyLine(entry);
  // Its own warning says all: the key that no key press gives among them.
  std::erase_if(warnings, [&](const Warning& warning) { return warning.line >= first && warning.line <= last; });
  add(warnings, lines, first, 0,
      "lines " + std::to_string(first) + " to " + std::to_string(last) + " are empty, and tolva reads them as choice " +
          std::to_string(entry) + ": an empty row in the menu, with an empty key that no key press gives; delete "
          "them (an editor may leave empty lines at the end)",
      WarningCode::kEmptyChoice);
}

}  // namespace

void warnAboutDescriptionContent(const Lines& lines, std::vector<Warning>& warnings) {
  const std::int64_t entries = entriesOf(lines);
  // The last line must be the key line of the last whole entry. A description that stops within an
  // entry gets no content warnings at all, and the loop below can look up each entry's three lines
  // without running past the end.
  if (entries == 0 || static_cast<std::int64_t>(lines.size()) != entryKeyLine(entries)) return;
  warnAboutInvisibleColours(lines, warnings);
  if (lineAt(lines, kTitleLine).length == 0) {
    add(warnings, lines, kTitleLine, 0,
        "the title is empty: 4DOS shows a blank row above the rule, and the menu has no title", WarningCode::kEmptyTitle);
  }
  warnAboutTab(lines, kTitleLine, "the title", warnings);
  for (std::int64_t entry = 1; entry <= entries; ++entry) {
    if (isEmptyChoice(lines, entry)) {
      warnAboutEmptyChoice(lines, entry, warnings);
      // Going on to the checks below would add a missing command warning to the lines just
      // cleared.
      continue;
    }
    warnAboutTab(lines, entryDescriptionLine(entry), "the text of choice " + std::to_string(entry), warnings);
    // Reached only when the choice has a text or a key, so the command alone is missing, or the
    // command and one of those.
    if (lineAt(lines, entryCommandLine(entry)).length == 0) {
      add(warnings, lines, entryCommandLine(entry), 0,
          "choice " + std::to_string(entry) + " has no command: its key runs nothing, and the batch program "
          "then ends, leaving 4DOS at its prompt",
          WarningCode::kEmptyCommand);
    }
  }
}

}  // namespace tolva::preview
