#include "preview/menu_preview.h"

#include "preview/batch_interpreter.h"
#include "preview/key_names.h"
#include "preview/percent_expansion.h"

namespace tolva::preview {
namespace {

// What 4DOS calls the batch program in its messages: its file name in
// capitals. (4DOS shows the full path it was started by, which only the DOS
// machine knows.)
std::string dosBatchName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return upperCased(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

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
  if (!outcome.commands.empty()) return start + "4DOS runs: " + joinedCommands(outcome.commands);
  if (outcome.ending == Ending::kWaitsAgain) {
    if (!outcome.screenCleared) return start + "4DOS waits for another key";
    return start + (outcome.beeps > 0 ? "4DOS beeps and draws the menu again" : "4DOS draws the menu again");
  }
  return start + "the batch program ends without running a command";
}

}  // namespace

MenuPreview previewMenu(std::string_view program, std::string_view batchPath,
                        const std::optional<std::string>& pressed) {
  BatchInterpreter interpreter(program, dosBatchName(batchPath));
  MenuPreview preview;
  preview.waits = interpreter.runToKeyWait();
  preview.screen = interpreter.screen();
  std::vector<Warning> warnings;
  if (preview.waits) {
    preview.keys = readKeyTable(interpreter.lines(), interpreter.waitingLine(), interpreter.waitingVariable());
    warnAboutKeys(preview.keys, warnings);
  }
  if (pressed) {
    preview.pressLine = preview.waits
                            ? describePress(keyDisplayName(*pressed), interpreter.press(*pressed))
                            : "Key " + keyDisplayName(*pressed) + ": the batch program never waits for a key";
  }
  for (const Warning& warning : interpreter.warnings()) addWarning(warnings, warning.line, warning.text);
  if (!preview.waits) {
    addWarning(warnings, static_cast<int>(interpreter.lines().size()),
               "the batch program ends without waiting for a key; the screen is shown as it is at its end");
  }
  preview.warnings = sortedByLine(std::move(warnings));
  return preview;
}

}  // namespace tolva::preview
