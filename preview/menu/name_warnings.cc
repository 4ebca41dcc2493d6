#include "preview/menu/name_warnings.h"

#include <optional>
#include <string>

#include "platform/ascii_text.h"
#include "preview/batch/batch_text.h"
#include "preview/batch/dos_name_explanation.h"
#include "preview/batch/dos_internal_commands.h"

namespace tolva::preview {
namespace {

// A name with no folder, drive, extension or variable in it.
bool isBareName(std::string_view word) {
  return !word.empty() && word.find_first_of("\\/:.%") == std::string_view::npos;
}

// The names one edit from name: a letter left out, put in, changed, or two
// swapped; the characters of DOS names tried.
std::vector<std::string> namesOneEditFrom(std::string_view name) {
  static constexpr std::string_view kCharacters = "abcdefghijklmnopqrstuvwxyz0123456789_-";
  const std::string word = lowerCased(name);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < word.size(); ++i) {
    names.push_back(word.substr(0, i) + word.substr(i + 1));
    if (i + 1 < word.size()) {
      std::string swapped = word;
      std::swap(swapped[i], swapped[i + 1]);
      names.push_back(swapped);
    }
  }
  for (std::size_t i = 0; i <= word.size(); ++i) {
    for (const char c : kCharacters) {
      if (i < word.size() && c != word[i]) names.push_back(word.substr(0, i) + c + word.substr(i + 1));
      names.push_back(word.substr(0, i) + c + word.substr(i));
    }
  }
  return names;
}

// The menu of a near name in the folder, as "utils (utils.mnu)".
std::optional<std::string> nearMenu(const DosDrives& drives, const DosFolder& folder, std::string_view name) {
  for (const std::string& near : namesOneEditFrom(name)) {
    if (near.empty() || near == lowerCased(name)) continue;
    for (const std::string_view extension : {".mnu", ".btm", ".bat"}) {
      const HostEntry entry = drives.find(folder, near + std::string(extension));
      if (entry.kind == HostEntry::Kind::kFile) return near + " (" + near + std::string(extension) + ")";
    }
  }
  return std::nullopt;
}

std::string unknownNameText(const DriveStep& step, const DosFolder& folder, const std::string& near) {
  return step.word + " is no 4DOS command, and no program or menu of that name is beside the menu (in " +
         folder.text() + "): unless the DOS machine's PATH leads to one, 4DOS says Unknown command " +
         quoted(step.word) + "; did you mean the menu " + near + "?";
}

}  // namespace

void warnAboutUnknownNames(const DosDrives& drives, const DosSession& start, const ChoiceModel& choices,
                           std::vector<Warning>& warnings) {
  if (!drives.ownFolderOnly()) return;
  const DosFolder own = start.folderOf(start.drive);
  for (const Choice& choice : choices.choices) {
    DosSession session = start;
    std::vector<Warning> none;
    for (const DriveStep& step :
         followCommandsOnDrives(drives, session, choice.outcome.commands, DriveWarnings::kNothing, none)) {
      const DosFolder here = step.at.folderOf(step.at.drive);
      // Only the menu's own folder is known; a PATH may lead anywhere.
      if (step.program || step.at.path || !(here == own) || !isBareName(step.word)) continue;
      if (is4DosInternalCommand(lowerCased(step.word))) continue;
      // Any other bare name is most often a program along the PATH, which
      // only the DOS machine knows; a menu of a near name beside this one
      // is the likely meaning.
      const std::optional<std::string> near = nearMenu(drives, here, step.word);
      if (!near) continue;
      addWarning(warnings, step.command->line, WarningCode::kUnknownName, unknownNameText(step, here, *near),
                 {WarningAbout::Kind::kWord, step.word});
    }
  }
}

void warnAboutMenuNames(const DosDrives& drives, const DosSession& start, const ChoiceModel& choices,
                        std::vector<Warning>& warnings) {
  for (const Choice& choice : choices.choices) {
    DosSession session = start;
    std::vector<Warning> none;
    for (const DriveStep& step :
         followCommandsOnDrives(drives, session, choice.outcome.commands, DriveWarnings::kNothing, none)) {
      if (!step.program || !step.program->isBatchProgram()) continue;
      const std::string& hostPath = step.program->hostPath;
      const std::string name = hostPath.substr(hostPath.find_last_of("/\\") + 1);
      const std::optional<std::string> fault = dosNameFaultText(name);
      if (!fault) continue;
      const std::string cannot = step.program->description ? " and tolva cannot compile it" : "";
      std::string text = "the menu this command starts, " + name + ", has a name DOS cannot take, so DOS keeps no file "
                         "of that name" + cannot + ": " + *fault;
      addWarning(warnings, step.command->line, WarningCode::kMenuName, std::move(text),
                 {WarningAbout::Kind::kWord, step.word});
    }
  }
}

}  // namespace tolva::preview
