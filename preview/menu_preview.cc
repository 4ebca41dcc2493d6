/*
 * Runs a batch program up to a key wait, presses one key there if asked, and packs the outcome
 * into a MenuPreview. One BatchInterpreter carries the state throughout, so the order of calls
 * matters: the key table is read while the program still stands at its wait, the screen and the
 * interpreter's warnings only after the press.
 */
#include "preview/menu_preview.h"

#include "preview/batch_interpreter.h"
#include "preview/dos_batch_path.h"
#include "preview/key_names.h"

namespace tolva::preview {
namespace {

// The separator goes in only once there is text before it: "cd games" and "play" give "cd games ^
// play".
std::string joinedCommands(const std::vector<RunCommand>& commands) {
  std::string text;
  for (const RunCommand& command : commands) {
    if (!text.empty()) text += " ^ ";
    text += command.text;
  }
  return text;
}

std::string describePress(const std::string& keyName, const PressOutcome& outcome) {
  const std::string start = "Key " + keyName + ": ";
  using Ending = PressOutcome::Ending;
  if (outcome.ending == Ending::kNotAccepted) {
    return start + "INKEY does not accept it: 4DOS beeps and waits for another key";
  }
  // Tested before the endings below, so a key that runs something and then comes back to the menu
  // is told by what it runs.
  if (!outcome.commands.empty()) return start + "4DOS runs: " + joinedCommands(outcome.commands);
  if (outcome.ending == Ending::kWaitsAgain) {
    if (!outcome.screenCleared) return start + "4DOS waits for another key";
    return start + (outcome.beeps > 0 ? "4DOS beeps and draws the menu again" : "4DOS draws the menu again");
  }
  return start + "the batch program ends without running a command";
}

}  // namespace

MenuPreview previewMenu(std::string_view program, std::string_view batchPath, bool echoOn,
                        const std::optional<std::string>& pressed) {
  BatchInterpreter interpreter(program, dosBatchPath(batchPath), echoOn);
  MenuPreview preview;
  preview.waits = interpreter.runToKeyWait();
  preview.waitsAtTheEnd = preview.waits;
  std::vector<Warning> warnings;
  if (preview.waits) {
    preview.keys = readKeyTable(interpreter.lines(), interpreter.waitingLine(), interpreter.waitingVariable());
    warnAboutKeys(preview.keys, warnings);
  }
  if (pressed) {
    if (preview.waits) {
      const PressOutcome outcome = interpreter.press(*pressed);
      preview.pressLine = describePress(keyDisplayName(*pressed), outcome);
      // Only kEnds clears this; a key INKEY does not accept leaves the program waiting.
      preview.waitsAtTheEnd = outcome.ending != PressOutcome::Ending::kEnds;
    } else {
      preview.pressLine = "Key " + keyDisplayName(*pressed) + ": the batch program never waits for a key";
    }
  }
  preview.screen = interpreter.screen();
  for (const Warning& warning : interpreter.warnings()) addWarning(warnings, warning.line, warning.text);
  if (!preview.waits) {
    // The line is the program's line count: a program of 12 lines is warned about at 12.
    addWarning(warnings, static_cast<int>(interpreter.lines().size()),
               "the batch program ends without waiting for a key; the screen is shown as it is at its end");
  }
  // Key table warnings were added ahead of the interpreter's, so the list is not yet in line
  // order.
  preview.warnings = sortedByLine(std::move(warnings));
  return preview;
}

}  // namespace tolva::preview
