// SCREEN row col [text]: moves the cursor to the place and prints the text
// there as TTY output.
#include <string>

#include "preview/batch/command_words.h"
#include "preview/commands/machine.h"
#include "preview/commands/percent_warnings.h"
#include "preview/commands/screen_place.h"

namespace tolva::preview::commands {
namespace {

constexpr std::string_view kScreenUsage = "SCREEN row col [text]";

// Only the one byte after the column is skipped; further blanks print.
std::string_view textAfter(const Position& position, std::string_view command) {
  return position.columnEnd + 1 < command.size() ? command.substr(position.columnEnd + 1) : std::string_view();
}

}  // namespace

Step screen(Machine& machine, const CommandCall& call) {
  const std::string usage = "Usage : " + std::string(kScreenUsage);
  const Position position = positionWords(splitWords(call.command));
  if (!position.complete) {
    machine.refuse({WarningCode::kBadArguments, usage, "4DOS refuses this screen: it needs a row and a column"});
    return Step::kNext;
  }
  const std::string_view text = textAfter(position, call.command);
  if (const Position raw = positionWords(splitWords(call.raw)); raw.complete && raw.columnEnd + 1 < call.raw.size()) {
    warnAboutPercents(machine, textAfter(raw, call.raw));
  }
  Screen& screen = machine.screen();
  const Placement place = placeText(position, screen.cursorRow(), screen.cursorColumn(), text.size());
  if (!place.refusal.empty()) {
    machine.refuse({place.code, usage, "4DOS refuses this screen and leaves the cursor where it was: " + place.refusal,
                    place.about});
    return Step::kNext;
  }
  screen.moveCursor(place.row, place.column);
  machine.print(text);
  return Step::kNext;
}

}  // namespace tolva::preview::commands
