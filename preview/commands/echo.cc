// ECHO [ON | OFF | text]: turns batch echo on or off, or prints the text
// and ends the line.
#include <string>

#include "platform/ascii_text.h"
#include "preview/batch/command_words.h"
#include "preview/commands/machine.h"
#include "preview/commands/percent_warnings.h"

namespace tolva::preview::commands {

Step echo(Machine& machine, const CommandCall& call) {
  const auto words = splitWords(call.command);
  if (words.size() == 2 && (equalIgnoringCase(words[1].text, "off") || equalIgnoringCase(words[1].text, "on"))) {
    machine.setEcho(equalIgnoringCase(words[1].text, "on"));
    return Step::kNext;
  }
  if (const auto rawWords = splitWords(call.raw); rawWords.size() > 1) {
    warnAboutPercents(machine, call.raw.substr(rawWords[0].end + 1));
  }
  if (words.size() > 1) {
    machine.print(std::string(call.command.substr(words[0].end + 1)) + "\r\n");
  } else {
    machine.outputNotShown();  // ECHO alone tells whether echo is on
  }
  return Step::kNext;
}

}  // namespace tolva::preview::commands
