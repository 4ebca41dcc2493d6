#include "preview/menu/drive_commands.h"

#include <array>

#include "platform/ascii_text.h"
#include "preview/batch/command_words.h"
#include "preview/batch/dos_internal_commands.h"

namespace tolva::preview {
namespace {

// The extensions 4DOS tries for a program named without one, in its order.
constexpr std::array<std::string_view, 4> kProgramExtensions = {".com", ".exe", ".btm", ".bat"};

std::string_view extensionOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

bool hasFolderPart(std::string_view word) {
  return word.find_first_of("\\/:") != std::string_view::npos;
}

// " on C: (/home/u/dos)", or why the drive cannot be searched.
std::string onDrive(const DosDrives& drives, char drive) {
  const std::string* folder = drives.folderOf(drive);
  return " on " + driveName(drive) + " (" + (folder ? *folder : std::string("not mounted")) + ")";
}

std::string notMounted(char drive) {
  return "drive " + driveName(drive) + " is not mounted, so it is not checked (give --drive " +
         std::string(1, raisedAscii(drive)) + "=DIR)";
}

// The program of that name in the folder, trying the extensions when it has
// none.
std::optional<FoundProgram> findIn(const DosDrives& drives, const DosFolder& folder, std::string_view name) {
  auto tryName = [&](std::string candidate) -> std::optional<FoundProgram> {
    if (drives.descriptionsStandIn() && extensionOf(lowerCased(candidate)) == ".btm") {
      const std::string description = candidate.substr(0, candidate.size() - 4) + ".mnu";
      const HostEntry entry = drives.find(folder, description);
      if (entry.kind == HostEntry::Kind::kFile) return FoundProgram{folder, lowerCased(candidate), entry.path, true};
    }
    const HostEntry entry = drives.find(folder, candidate);
    if (entry.kind != HostEntry::Kind::kFile) return std::nullopt;
    return FoundProgram{folder, lowerCased(candidate), entry.path};
  };
  if (!extensionOf(name).empty()) return tryName(std::string(name));
  for (const std::string_view extension : kProgramExtensions) {
    if (auto found = tryName(std::string(name) + std::string(extension))) return found;
  }
  return std::nullopt;
}

std::string extensionsTried(std::string_view name) {
  return extensionOf(name).empty() ? " (.com, .exe, .btm or .bat)" : "";
}

// The folders of PATH, as DOS reads them from the current drive.
std::vector<DosFolder> pathFolders(const DosSession& session) {
  std::vector<DosFolder> folders;
  if (!session.path) return folders;
  std::string_view rest = *session.path;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find(';'), rest.size());
    const std::string_view entry = trimmedOfBlanks(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (entry.empty()) continue;
    DosPathPlace place = dosPathPlace(entry, session.drive, session.current);
    if (place.name) place.folder.names.push_back(*place.name);
    folders.push_back(place.folder);
  }
  return folders;
}

// The first word of a command, "cd\" and "cd.." read as CD and its target.
std::vector<std::string_view> commandWords(std::string_view text) {
  std::vector<std::string_view> words;
  for (const Word& word : splitWords(text)) words.push_back(word.text);
  if (!words.empty()) {
    const std::string first = lowerCased(words[0]);
    for (const std::string_view cd : {"cdd", "chdir", "cd"}) {
      if (first.size() > cd.size() && first.starts_with(cd) &&
          (first[cd.size()] == '\\' || first[cd.size()] == '.' || first[cd.size()] == '/')) {
        const std::string_view whole = words[0];
        words[0] = whole.substr(0, cd.size());
        words.insert(words.begin() + 1, whole.substr(cd.size()));
        break;
      }
    }
  }
  return words;
}

// A CD, CHDIR or CDD: the folder must be there; CDD also makes its drive the
// current one.
void changeFolder(const DosDrives& drives, DosSession& session, const RunCommand& command, std::string_view name,
                  std::string_view target, std::vector<Warning>& warnings) {
  if (target.starts_with('/')) return;  // an option, such as /D
  DosPathPlace place = dosPathPlace(target, session.drive, session.current);
  if (target.size() == 2 && target[1] == ':') {
    if (name == "cdd") session.drive = place.folder.drive;
    return;
  }
  if (place.name) place.folder.names.push_back(*place.name);
  const bool there = drives.folderOf(place.folder.drive) && drives.find(place.folder).kind == HostEntry::Kind::kFolder;
  if (!there && drives.ownFolderOnly()) {
    // Not the DOS machine's drives: the folder is taken to be there.
    session.current[place.folder.drive] = place.folder;
    if (name == "cdd") session.drive = place.folder.drive;
    return;
  }
  if (!drives.folderOf(place.folder.drive)) {
    addWarning(warnings, command.line, WarningCode::kDriveNotMounted,
               place.folder.text() + ": " + notMounted(place.folder.drive), {WarningAbout::Kind::kWord, std::string(target)});
    return;
  }
  if (drives.find(place.folder).kind != HostEntry::Kind::kFolder) {
    addWarning(warnings, command.line, WarningCode::kNoSuchFolder,
               place.folder.text() + ": no such folder" + onDrive(drives, place.folder.drive),
               {WarningAbout::Kind::kWord, std::string(target)});
    return;
  }
  session.current[place.folder.drive] = place.folder;
  if (name == "cdd") session.drive = place.folder.drive;
}

void setPath(DosSession& session, std::string_view value) {
  value = trimmedOfBlanks(value);
  if (value.empty() || value == ";") {
    session.path.reset();
  } else {
    session.path = std::string(value);
  }
}

}  // namespace

DosFolder DosSession::folderOf(char letter) const {
  const auto found = current.find(raisedAscii(letter));
  return found == current.end() ? DosFolder{raisedAscii(letter), {}} : found->second;
}

std::string FoundProgram::dosPath() const { return folder.pathOf(name); }

bool FoundProgram::isBatchProgram() const {
  const std::string_view extension = extensionOf(name);
  return extension == ".btm" || extension == ".bat";
}

bool DriveStep::startsBatchProgram() const {
  if (program) return program->isBatchProgram();
  const std::string extension = lowerCased(extensionOf(word));
  return called || extension == ".btm" || extension == ".bat";
}

std::optional<FoundProgram> findProgram(const DosDrives& drives, const DosSession& session, std::string_view word,
                                        std::string& why, WarningCode& code) {
  code = WarningCode::kNoSuchProgram;
  if (hasFolderPart(word)) {
    const DosPathPlace place = dosPathPlace(word, session.drive, session.current);
    const std::string shown = place.folder.pathOf(place.name.value_or(""));
    if (!drives.folderOf(place.folder.drive)) {
      why = shown + ": " + notMounted(place.folder.drive);
      code = WarningCode::kDriveNotMounted;
      return std::nullopt;
    }
    if (place.name) {
      if (auto found = findIn(drives, place.folder, *place.name)) return found;
    }
    why = shown + ": no such " + (extensionsTried(place.name.value_or("")).empty() ? "file" : "program") +
          extensionsTried(place.name.value_or("")) + onDrive(drives, place.folder.drive);
    return std::nullopt;
  }
  const DosFolder here = session.folderOf(session.drive);
  if (drives.folderOf(here.drive)) {
    if (auto found = findIn(drives, here, word)) return found;
  }
  for (const DosFolder& folder : pathFolders(session)) {
    if (!drives.folderOf(folder.drive)) continue;
    if (auto found = findIn(drives, folder, word)) return found;
  }
  why = lowerCased(word) + ": no such program" + extensionsTried(word) + " in " + here.text();
  why += session.path ? " or along PATH " + *session.path : ", and no PATH is set (give --path)";
  return std::nullopt;
}

std::vector<DriveStep> followCommandsOnDrives(const DosDrives& drives, DosSession& session,
                                              const std::vector<RunCommand>& commands, DriveWarnings warn,
                                              std::vector<Warning>& given) {
  std::vector<Warning> ignored;
  std::vector<Warning>& warnings = warn == DriveWarnings::kEverything ? given : ignored;
  std::vector<DriveStep> steps;
  for (const RunCommand& command : commands) {
    const std::vector<std::string_view> words = commandWords(command.text);
    if (words.empty()) continue;
    const std::string name = lowerCased(words[0]);
    if (name.size() == 2 && name[1] == ':' && isAsciiLetter(name[0])) {
      if (!drives.folderOf(name[0])) {
        addWarning(warnings, command.line, WarningCode::kDriveNotMounted, name + " " + notMounted(name[0]),
                   {WarningAbout::Kind::kWord, std::string(words[0])});
      }
      session.drive = raisedAscii(name[0]);
      continue;
    }
    if (name == "cd" || name == "chdir" || name == "cdd") {
      if (words.size() > 1) changeFolder(drives, session, command, name, words[1], warnings);
      continue;
    }
    if (name == "path") {
      if (words.size() > 1) setPath(session, command.text.substr(command.text.find(words[1])));
      continue;
    }
    if (name == "set" && words.size() > 1) {
      const std::string_view assignment = std::string_view(command.text).substr(command.text.find(words[1]));
      const std::size_t equals = assignment.find('=');
      if (equals != std::string_view::npos && equalIgnoringCase(trimmedOfBlanks(assignment.substr(0, equals)), "path")) {
        setPath(session, assignment.substr(equals + 1));
      }
      continue;
    }
    const bool called = name == "call";
    if (is4DosInternalCommand(name) && !called) continue;
    if (called && words.size() < 2) continue;
    const std::string_view program = called ? words[1] : words[0];
    // A value only the DOS machine knows (%comspec%) names a program the preview cannot look up.
    if (program.find('%') != std::string_view::npos) continue;
    DriveStep step{&command, std::string(program), std::nullopt, {}, WarningCode::kNoSuchProgram, called, session};
    step.program = findProgram(drives, session, program, step.missing, step.missingCode);
    if (!step.program && (warn == DriveWarnings::kEverything ||
                          (warn == DriveWarnings::kBatchPrograms && step.startsBatchProgram()))) {
      addWarning(given, command.line, step.missingCode, step.missing, {WarningAbout::Kind::kWord, step.word});
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

DosSession startingSession(const DosDrives& drives, const std::optional<DosPathPlace>& batchPlace,
                           std::optional<std::string> path) {
  DosSession session;
  session.drive = batchPlace ? batchPlace->folder.drive : drives.firstDrive();
  if (batchPlace) session.current[session.drive] = batchPlace->folder;
  session.path = std::move(path);
  return session;
}

void warnAboutChoicesOnDrives(const DosDrives& drives, const DosSession& start, const ChoiceModel& choices,
                              DriveWarnings warn, std::vector<Warning>& warnings) {
  for (const Choice& choice : choices.choices) {
    DosSession session = start;
    followCommandsOnDrives(drives, session, choice.outcome.commands, warn, warnings);
  }
}

}  // namespace tolva::preview
