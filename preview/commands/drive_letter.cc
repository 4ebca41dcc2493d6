// A drive letter and a colon ("d:"): the current drive becomes that drive,
// when it is one the preview knows or may be there.
#include "platform/ascii_text.h"
#include "preview/commands/machine.h"

namespace tolva::preview::commands {

Step driveLetter(Machine& machine, const CommandCall& call) {
  const char drive = raisedAscii(withoutLeadingBlanksAndTabs(call.command)[0]);
  const DosDrives* drives = machine.drives();
  const bool known = drives != nullptr && drives->any() && !drives->ownFolderOnly();
  if (known && drives->folderOf(drive) == nullptr) {
    // What 4DOS says of a drive it does not have is not known here.
    machine.outputNotShown();
    return Step::kNext;
  }
  machine.session().drive = drive;
  return Step::kNext;
}

}  // namespace tolva::preview::commands
