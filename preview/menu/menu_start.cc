/*
 * Follows a key's commands one at a time on one shared session, so that a cd or a PATH set by one
 * command decides where the next program is looked for, and stops at the first batch program
 * found.
 */
#include "preview/menu/menu_start.h"

namespace tolva::preview {

MenuStep menuStepOf(const DriveStep& step) {
  if (!step.startsBatchProgram()) return {};
  if (!step.program) return MenuStep{std::nullopt, step.missing};
  const FoundProgram& program = *step.program;
  return MenuStep{MenuStart{0, step.called, program.dosPath(), program.hostPath, program.description}, {}};
}

std::optional<MenuStart> nextMenuStart(const DosDrives& drives, DosSession& session,
                                       const std::vector<RunCommand>& commands, std::size_t from,
                                       std::vector<Warning>& warnings) {
  for (std::size_t i = from; i < commands.size(); ++i) {
    // One command at a time: the session must stand as this one finds it.
    const std::vector<DriveStep> steps =
        followCommandsOnDrives(drives, session, {commands[i]}, DriveWarnings::kNothing, warnings);
    if (steps.empty()) continue;
    MenuStep step = menuStepOf(steps.front());
    if (!step.missing.empty()) {
      addWarning(warnings, commands[i].line, steps.front().missingCode, step.missing,
                 {WarningAbout::Kind::kWord, steps.front().word});
    }
    if (!step.start) continue;
    // The index counts from the start of commands, not from `from`: a search begun at 1 that stops
    // at the third command gives 2.
    step.start->command = i;
    return step.start;
  }
  return std::nullopt;
}

}  // namespace tolva::preview
