/*
 * Walks the commands in order with one session, so that each is looked up from the drive and
 * folder the earlier ones left, until one starts a batch program that is there.
 */
#include "preview/menu_start.h"

namespace tolva::preview {

std::optional<MenuStart> nextMenuStart(const DosDrives& drives, DosSession& session,
                                       const std::vector<RunCommand>& commands, std::size_t from,
                                       std::vector<Warning>& warnings) {
  for (std::size_t i = from; i < commands.size(); ++i) {
    // One command at a time: the session must stand as this one finds it.
    const std::vector<DriveStep> steps =
        followCommandsOnDrives(drives, session, {commands[i]}, DriveWarnings::kNothing, warnings);
    if (steps.empty() || !steps.front().startsBatchProgram()) continue;
    const DriveStep& step = steps.front();
    if (!step.program) {
      addWarning(warnings, commands[i].line, step.missing);
      // The search outlives a missing program: with command 0 missing and command 1 found, the
      // result has index 1.
      continue;
    }
    return MenuStart{i, step.called, step.program->dosPath(), step.program->hostPath, step.program->description};
  }
  return std::nullopt;
}

}  // namespace tolva::preview
