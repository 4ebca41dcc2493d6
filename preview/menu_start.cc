#include "preview/menu_start.h"

#include "platform/ascii_text.h"

namespace tolva::preview {
namespace {

constexpr std::string_view kBatchExtension = ".btm";
constexpr std::string_view kDescriptionExtension = ".mnu";

bool hasExtension(std::string_view name) { return name.find('.') != std::string_view::npos; }

// Where no program of the name is there: a description in the place where
// its batch program would be (the folder named, or the current one).
std::optional<MenuStart> descriptionInPlace(const DosDrives& drives, const DosSession& session, std::string_view word) {
  const DosPathPlace place = dosPathPlace(word, session.drive, session.current);
  if (!place.name) return std::nullopt;
  const std::string name = lowerCased(*place.name);
  if (hasExtension(name) && !name.ends_with(kBatchExtension)) return std::nullopt;
  const std::string stem = name.substr(0, name.find('.'));
  const HostEntry entry = drives.find(place.folder, stem + std::string(kDescriptionExtension));
  if (entry.kind != HostEntry::Kind::kFile) return std::nullopt;
  return MenuStart{0, false, place.folder.pathOf(stem + std::string(kBatchExtension)), entry.path, true};
}

}  // namespace

std::optional<MenuStart> nextMenuStart(const DosDrives& drives, DosSession& session,
                                       const std::vector<RunCommand>& commands, std::size_t from,
                                       std::vector<Warning>& warnings) {
  for (std::size_t i = from; i < commands.size(); ++i) {
    // One command at a time: the session must stand as this one finds it.
    const std::vector<DriveStep> steps = followCommandsOnDrives(drives, session, {commands[i]}, DriveWarnings::kNothing, warnings);
    if (steps.empty()) continue;
    const DriveStep& step = steps.front();
    if (step.program) {
      if (!step.program->isBatchProgram()) continue;
      return MenuStart{i, step.called, step.program->dosPath(), step.program->hostPath, step.program->description};
    }
    if (std::optional<MenuStart> start = descriptionInPlace(drives, session, step.word)) {
      start->command = i;
      start->called = step.called;
      return start;
    }
    addWarning(warnings, commands[i].line, step.missing);
  }
  return std::nullopt;
}

}  // namespace tolva::preview
