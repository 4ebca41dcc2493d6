// GOTO [/I] label: the run goes on at the label's line, the IFF blocks
// open left behind unless /I; GOTO EOF, with no such label, ends the batch
// program; a missing label ends it with 4DOS's message.
#include <string>

#include "platform/ascii_text.h"
#include "preview/batch/command_words.h"
#include "preview/commands/machine.h"

namespace tolva::preview::commands {
namespace {

struct Goto {
  std::string_view label;  // without a leading ":"
  bool keepBlocks = false;
};

Goto readGoto(std::string_view command) {
  const auto words = splitWords(command);
  Goto jump;
  std::size_t at = 1;
  if (at < words.size() && equalIgnoringCase(words[at].text, "/i")) {
    jump.keepBlocks = true;
    ++at;
  }
  if (at < words.size()) jump.label = words[at].text;
  if (jump.label.starts_with(':')) jump.label.remove_prefix(1);
  return jump;
}

}  // namespace

Step goTo(Machine& machine, const CommandCall& call) {
  const Goto jump = readGoto(call.command);
  if (machine.jumpTo(jump.label, jump.keepBlocks)) return Step::kJumped;
  if (equalIgnoringCase(jump.label, "eof")) return Step::kEnd;
  machine.labelMissing(jump.label);
  return Step::kEnd;
}

}  // namespace tolva::preview::commands
