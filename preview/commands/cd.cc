// CD, CHDIR and CDD folder: the current folder of its drive (CDD: and the
// current drive) becomes the folder when it is there; when the drives the
// preview knows do not hold it, 4DOS says so and nothing changes.
#include <string>

#include "platform/ascii_text.h"
#include "preview/batch/batch_text.h"
#include "preview/batch/command_words.h"
#include "preview/commands/machine.h"

namespace tolva::preview::commands {

Step cd(Machine& machine, const CommandCall& call) {
  const auto words = splitWords(call.command);
  const std::string name = lowerCased(words[0].text);
  const std::string_view target = words.size() > 1 ? words[1].text : std::string_view();
  // CD alone, or with a drive only, prints a folder, which the preview does not show.
  if (target.empty() || (name != "cdd" && target.size() == 2 && target[1] == ':')) {
    machine.outputNotShown();
    return Step::kNext;
  }
  const FolderChange change = changeFolder(machine.drives(), machine.session(), name, target);
  if (change.kind == FolderChange::Kind::kMissing && name != "cdd") {
    // The warnings of the drives say where the preview looked.
    machine.refuse({WarningCode::kNoSuchFolder, "Invalid path " + quoted(change.folder.text()), {}});
  } else if (change.kind != FolderChange::Kind::kChanged) {
    machine.outputNotShown();
  }
  return Step::kNext;
}

}  // namespace tolva::preview::commands
