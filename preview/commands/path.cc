// PATH folders: the search path for programs, and the PATH variable; PATH
// alone prints it, which the preview does not show.
#include <string>

#include "preview/batch/command_words.h"
#include "preview/commands/machine.h"

namespace tolva::preview::commands {

Step path(Machine& machine, const CommandCall& call) {
  const auto words = splitWords(call.command);
  if (words.size() < 2) {
    machine.outputNotShown();
    return Step::kNext;
  }
  const std::string_view value = call.command.substr(words[1].begin);
  setPath(machine.session(), value);
  machine.variables()["PATH"] = std::string(withoutTrailingBlanksAndTabs(value));
  return Step::kNext;
}

}  // namespace tolva::preview::commands
