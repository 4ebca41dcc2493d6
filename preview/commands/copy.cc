// COPY source [target]: a source that the drives the preview knows do not
// hold gives 4DOS's "File not found" and its count of none copied; what a
// copy prints otherwise is not shown.
#include <string>

#include "preview/batch/batch_text.h"
#include "preview/batch/command_words.h"
#include "preview/commands/machine.h"

namespace tolva::preview::commands {

Step copy(Machine& machine, const CommandCall& call) {
  const std::vector<Word> arguments = argumentsOf(call.command);
  const std::string_view source = arguments.empty() ? std::string_view() : arguments[0].text;
  const DosSession& session = machine.session();
  const DosPathPlace place = dosPathPlace(source, session.drive, session.current);
  if (source.empty() || presenceOf(machine.drives(), place) != Presence::kMissing) {
    machine.outputNotShown();
    return Step::kNext;
  }
  const std::string file = place.folder.pathOf(place.name.value_or(""));
  machine.refuse({WarningCode::kNoSuchFile, "File not found " + quoted(file),
                  "4DOS finds no " + file + " to copy, on the drive given: it copies nothing",
                  {WarningAbout::Kind::kWord, std::string(source)}});
  machine.print("     0 files copied\r\n");
  return Step::kNext;
}

}  // namespace tolva::preview::commands
