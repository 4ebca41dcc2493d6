// DEL and ERASE files: "*.*" in a folder the drives the preview knows do
// not hold, with the answer piped in ("echo y | del c:\temp\*.*"), gives
// 4DOS's question, the answer, "Invalid path" and its count of none
// deleted; what a del prints otherwise is not shown.
#include <string>

#include "platform/ascii_text.h"
#include "preview/batch/batch_text.h"
#include "preview/batch/command_words.h"
#include "preview/commands/machine.h"

namespace tolva::preview::commands {

Step del(Machine& machine, const CommandCall& call) {
  const std::vector<Word> arguments = argumentsOf(call.command);
  const std::optional<std::string> answer = machine.pipedInput();
  const DosSession& session = machine.session();
  const DosPathPlace place = arguments.empty() ? DosPathPlace{}
                                               : dosPathPlace(arguments[0].text, session.drive, session.current);
  const bool all = place.name == "*.*";
  const bool yes = answer && !answer->empty() && raisedAscii((*answer)[0]) == 'Y';
  if (!all || !yes || presenceOf(machine.drives(), DosPathPlace{place.folder, std::nullopt}) != Presence::kMissing) {
    machine.outputNotShown();
    return Step::kNext;
  }
  const std::string files = place.folder.pathOf(*place.name);
  machine.print(files + " : Are you sure (Y/N)? Y\r\n");
  machine.refuse({WarningCode::kNoSuchFile, "Invalid path " + quoted(files),
                  "4DOS finds no folder " + place.folder.text() + " to delete " + files + " from, on the drive given: "
                  "it deletes nothing",
                  {WarningAbout::Kind::kWord, std::string(arguments[0].text)}});
  machine.print("     0 files deleted\r\n");
  return Step::kNext;
}

}  // namespace tolva::preview::commands
