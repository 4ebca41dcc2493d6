// UNSET name...: removes each batch variable named.
#include "platform/ascii_text.h"
#include "preview/batch/command_words.h"
#include "preview/commands/machine.h"

namespace tolva::preview::commands {

Step unset(Machine& machine, const CommandCall& call) {
  const auto words = splitWords(call.command);
  for (std::size_t i = 1; i < words.size(); ++i) machine.variables().erase(upperCased(words[i].text));
  return Step::kNext;
}

}  // namespace tolva::preview::commands
