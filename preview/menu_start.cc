#include "preview/menu_start.h"

#include "platform/ascii_text.h"
#include "preview/command_words.h"

namespace tolva::preview {
namespace {

constexpr std::string_view kBatchExtension = ".btm";
constexpr std::string_view kDescriptionExtension = ".mnu";

std::string_view stemOf(std::string_view name) { return name.substr(0, name.rfind('.')); }

bool hasExtension(std::string_view name) { return name.find('.') != std::string_view::npos; }

// The word that names the program: the first, or the one after CALL.
std::string_view programWord(const RunCommand& command, bool called) {
  const std::vector<Word> words = splitWords(command.text);
  const std::size_t at = called ? 1 : 0;
  return at < words.size() ? words[at].text : std::string_view();
}

// The description of a batch program in folder, when there is one.
std::optional<std::string> descriptionIn(const DosDrives& drives, const DosFolder& folder, std::string_view program) {
  const HostEntry entry = drives.find(folder, std::string(stemOf(program)) + std::string(kDescriptionExtension));
  if (entry.kind != HostEntry::Kind::kFile) return std::nullopt;
  return entry.path;
}

// Where no program of the name is found: a description in the place where
// the batch program would be (the named folder, or the current one).
std::optional<MenuStart> descriptionInPlace(const DosDrives& drives, const DosSession& session, std::string_view word) {
  const DosPathPlace place = dosPathPlace(word, session.drive, session.current);
  if (!place.name) return std::nullopt;
  const std::string name = lowerCased(*place.name);
  if (hasExtension(name) && !name.ends_with(kBatchExtension)) return std::nullopt;
  const std::optional<std::string> description = descriptionIn(drives, place.folder, name);
  if (!description) return std::nullopt;
  const std::string program = hasExtension(name) ? name : name + std::string(kBatchExtension);
  return MenuStart{0, false, place.folder.pathOf(program), *description, true};
}

}  // namespace

std::optional<MenuStart> nextMenuStart(const DosDrives& drives, DosSession& session,
                                       const std::vector<RunCommand>& commands, std::size_t from, MenuFiles prefer,
                                       std::vector<Warning>& warnings) {
  for (std::size_t i = from; i < commands.size(); ++i) {
    // One command at a time: the session must stand as this one finds it.
    std::vector<Warning> missing;
    const std::vector<DriveStep> steps = followCommandsOnDrives(drives, session, {commands[i]}, missing);
    if (steps.empty()) {
      for (Warning& warning : missing) addWarning(warnings, std::move(warning));
      continue;
    }
    const DriveStep& step = steps.front();
    std::optional<MenuStart> start;
    if (step.program && step.program->isBatchProgram()) {
      const FoundProgram& program = *step.program;
      start = MenuStart{i, step.called, program.dosPath(), program.hostPath, false};
      if (prefer == MenuFiles::kDescriptions && program.name.ends_with(kBatchExtension)) {
        if (auto description = descriptionIn(drives, program.folder, program.name)) {
          start->hostPath = std::move(*description);
          start->description = true;
        }
      }
    } else if (!step.program) {
      start = descriptionInPlace(drives, session, programWord(commands[i], step.called));
      if (start) {
        start->command = i;
        start->called = step.called;
      }
    }
    // A description in its place answers the warning that no program is there.
    if (!start || !start->description || step.program) {
      for (Warning& warning : missing) addWarning(warnings, std::move(warning));
    }
    if (start) return start;
  }
  return std::nullopt;
}

}  // namespace tolva::preview
