// SET name=value: sets the batch variable (PATH the search path too), or
// removes it when the value is empty; SET alone lists them, which the
// preview does not show.
#include <string>

#include "platform/ascii_text.h"
#include "preview/batch/command_words.h"
#include "preview/commands/machine.h"

namespace tolva::preview::commands {

Step set(Machine& machine, const CommandCall& call) {
  const auto words = splitWords(call.command);
  const std::string_view assignment =
      words.size() < 2 ? std::string_view() : withoutTrailingBlanksAndTabs(call.command.substr(words[1].begin));
  const std::size_t equals = assignment.find('=');
  if (equals == std::string_view::npos) {
    // SET alone lists the environment, SET name shows a value: not shown here.
    machine.outputNotShown();
    return Step::kNext;
  }
  const std::string name = upperCased(withoutTrailingBlanksAndTabs(assignment.substr(0, equals)));
  const std::string_view value = assignment.substr(equals + 1);
  if (name == "PATH") setPath(machine.session(), value);
  if (value.empty()) {
    machine.variables().erase(name);
  } else {
    machine.variables()[name] = std::string(value);
  }
  return Step::kNext;
}

}  // namespace tolva::preview::commands
