// PAUSE: prints "Press any key when ready..." and waits for any key, which
// it does not show; the line ends after it.
#include "preview/batch/command_words.h"
#include "preview/commands/machine.h"

namespace tolva::preview::commands {

Step pause(Machine& machine, const CommandCall& call) {
  // The text 4DOS prints for a PAUSE given one is not known here.
  if (splitWords(call.command).size() > 1) {
    machine.outputNotShown();
  } else {
    machine.print("Press any key when ready...");
  }
  KeyWait wait;
  wait.pause = true;
  wait.echo = false;
  machine.waitForKey(wait);
  return Step::kWait;
}

}  // namespace tolva::preview::commands
