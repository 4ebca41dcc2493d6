// SCRPUT row col colours text: the text written into the cells at the
// place, in the colours, leaving the cursor where it is.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/ascii_text.h"
#include "preview/batch/batch_lines.h"
#include "preview/batch/batch_text.h"
#include "preview/batch/colour_words.h"
#include "preview/batch/command_words.h"
#include "preview/commands/colour_warnings.h"
#include "preview/commands/machine.h"
#include "preview/commands/percent_warnings.h"
#include "preview/commands/screen_place.h"

namespace tolva::preview::commands {
namespace {

constexpr std::string_view kScrputUsage = "SCRPUT row col [BRI][BLI] fg ON [BRI] bg text";

// SCRPUT's text: trailing blanks go unless back-quoted; back-quotes go; the
// escape character takes the next byte literally.
std::string scrputText(std::string_view text) {
  std::size_t keep = text.size();
  bool inQuotes = false;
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
    if (text[pos] == kTakeNextLiterally && pos + 1 < keep) ++pos;
    out += text[pos];
  }
  return out;
}

// What the words of a SCRPUT say, refused or not.
struct Scrput {
  std::vector<Word> words;
  Position position;
  ColourParse colours;
  std::string text;
  std::string_view droppedComma;  // the text as written, when 4DOS drops a comma that starts it
};

// The text as the author wrote it, to tell a percent sign that did
// something; none when its colours are not read as colours.
std::optional<std::string_view> rawTextOf(std::string_view raw) {
  const auto words = splitWords(raw);
  const Position position = positionWords(words);
  const ColourParse colours = parseColourPair(words, position.complete ? position.next : 0);
  if (!colours.attribute) return std::nullopt;
  return colours.next < words.size() ? raw.substr(words[colours.next].begin) : std::string_view();
}

// SCRPUT finds where its text starts in the command as written, where a
// comma counts as one more separator, and expands the text from there:
// "%  Percent" shows "  Percent".
Scrput readScrput(Machine& machine, const CommandCall& call) {
  Scrput scrput;
  scrput.words = splitWords(call.command);
  scrput.position = positionWords(scrput.words);
  if (!scrput.position.complete) return scrput;
  scrput.colours = parseColourPair(scrput.words, scrput.position.next);
  if (scrput.colours.next >= scrput.words.size()) return scrput;
  const std::optional<std::string_view> written = rawTextOf(call.raw);
  std::string_view text = written.value_or(call.command.substr(scrput.words[scrput.colours.next].begin));
  if (text.starts_with(',')) {
    scrput.droppedComma = text;
    text = withoutLeadingBlanksAndTabs(text.substr(1));
  }
  scrput.text = scrputText(written ? expandPercents(text, machine.variables(), machine.batchName()) : std::string(text));
  return scrput;
}

// A tab shows as one blank, as 4DOS was seen to show it. Returns how many
// bytes fell past the last column.
std::size_t put(Screen& screen, int row, int column, std::string_view text, std::uint8_t attribute) {
  std::size_t lost = 0;
  for (const char byte : text) {
    if (column < kScreenColumns) {
      screen.put(row, column, byte == '\t' ? ' ' : static_cast<std::uint8_t>(byte), attribute);
    } else {
      ++lost;
    }
    ++column;
  }
  return lost;
}

}  // namespace

Step scrput(Machine& machine, const CommandCall& call) {
  const std::string usage = "Usage : " + std::string(kScrputUsage);
  const Scrput scrput = readScrput(machine, call);
  if (!scrput.position.complete) {
    machine.refuse(
        {WarningCode::kBadArguments, usage, "4DOS refuses this scrput: it needs a row, a column, colours and a text"});
    return Step::kNext;
  }
  if (const auto rawText = rawTextOf(call.raw)) warnAboutPercents(machine, *rawText);
  warnAboutMisreadColours(machine, scrput.colours);
  const std::string refused = "4DOS refuses this scrput and shows nothing of " + shortened(scrput.text) + ": ";
  if (!scrput.colours.attribute) {
    machine.refuse({WarningCode::kBadColour, usage, refused + quoted(scrput.colours.badWord) + " is not a colour",
                    {WarningAbout::Kind::kWord, scrput.colours.badWord}});
    return Step::kNext;
  }
  warnAboutColourWordsInText(machine, scrput.words, scrput.position.next, scrput.colours);
  if (!scrput.droppedComma.empty()) {
    machine.warn(WarningCode::kLeadingComma,
                 "4DOS takes the comma that starts the text " + shortened(scrput.droppedComma) +
                     " for a separator and drops it with the blanks after it: it shows " + shortened(scrput.text),
                 {WarningAbout::Kind::kWord, std::string(scrput.droppedComma)});
  }
  const Screen& screen = machine.screen();
  const Placement place = placeText(scrput.position, screen.cursorRow(), screen.cursorColumn(), scrput.text.size());
  if (!place.refusal.empty()) {
    machine.refuse({place.code, usage, refused + place.refusal, place.about});
    return Step::kNext;
  }
  const std::size_t lost = put(machine.screen(), place.row, place.column, scrput.text, *scrput.colours.attribute);
  if (lost > 0) {
    machine.warn(WarningCode::kPastTheEdge, "the text " + shortened(scrput.text) + " runs past column " + std::to_string(kScreenColumns - 1) +
                     ": 4DOS does not show its last " + std::to_string(lost) +
                     (lost == 1 ? " character" : " characters"),
                 {WarningAbout::Kind::kWord, scrput.text});
  }
  return Step::kNext;
}

}  // namespace tolva::preview::commands
