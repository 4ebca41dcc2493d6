/*
 * Walks through a key's commands in order, carrying a DosSession of current drive, folders and
 * search path, and looks up each program from where the session stands at that moment. Drive
 * letters, CD, PATH and SET PATH change the session and give no step, while a program start gives
 * a DriveStep with a copy of the session. Order matters, since a lookup depends on all the changes
 * before it. The caller's session is left in its final state, so a caller with several choices
 * gives each its own copy.
 */
#include "preview/menu/drive_commands.h"

#include "platform/ascii_text.h"
#include "preview/batch/command_words.h"
#include "preview/batch/dos_internal_commands.h"

namespace tolva::preview {
namespace {

// The first word of a command, "cd\" and "cd.." read as CD and its target.
std::vector<std::string_view> commandWords(std::string_view text) {
  // The words are views and not copies, so the command's text must outlive them.
  std::vector<std::string_view> words;
  for (const Word& word : splitWords(text)) words.push_back(word.text);
  if (!words.empty()) {
    const std::string first = lowerCased(words[0]);
    for (const std::string_view cd : {"cdd", "chdir", "cd"}) {
      // The size test keeps the index after it in range. "cd\doom" becomes "cd" and "\doom", and
      // "cd.." becomes "cd" and "..".
      if (first.size() > cd.size() && first.starts_with(cd) &&
          (first[cd.size()] == '\\' || first[cd.size()] == '.' || first[cd.size()] == '/')) {
        // Keeps the full word, because the next line shortens words[0] before the target is cut
        // from it.
        const std::string_view whole = words[0];
        words[0] = whole.substr(0, cd.size());
        words.insert(words.begin() + 1, whole.substr(cd.size()));
        break;
      }
    }
  }
  return words;
}

// A CD, CHDIR or CDD, with a warning when its folder is not there.
void changeFolderWarning(const DosDrives& drives, DosSession& session, const RunCommand& command,
                         std::string_view name, std::string_view target, std::vector<Warning>& warnings) {
  // Done even when its warnings are thrown away, because later programs are looked up from the
  // folder the session then has.
  const FolderChange change = changeFolder(&drives, session, name, target);
  const char drive = change.folder.drive;
  const WarningAbout about{WarningAbout::Kind::kWord, std::string(target)};
  if (change.kind == FolderChange::Kind::kNotMounted) {
    addWarning(warnings, command.line, WarningCode::kDriveNotMounted,
               change.folder.text() + ": " + notMountedText(drive), about);
  } else if (change.kind == FolderChange::Kind::kMissing) {
    addWarning(warnings, command.line, WarningCode::kNoSuchFolder,
               change.folder.text() + ": no such folder" + onDriveText(drives, drive), about);
  }
}

}  // namespace

bool DriveStep::startsBatchProgram() const {
  // For a program that was found, the file decides and not the way it was written. CALL and the
  // extension count only when there is no file to ask.
  if (program) return program->isBatchProgram();
  return called || namesBatchFile(word);
}

std::vector<DriveStep> followCommandsOnDrives(const DosDrives& drives, DosSession& session,
                                              const std::vector<RunCommand>& commands, DriveWarnings warn,
                                              std::vector<Warning>& given) {
  std::vector<Warning> ignored;
  // Drive and folder warnings go through this reference and so vanish unless everything is wanted.
  // Program warnings make their own test below and go straight to given.
  std::vector<Warning>& warnings = warn == DriveWarnings::kEverything ? given : ignored;
  std::vector<DriveStep> steps;
  for (const RunCommand& command : commands) {
    const std::vector<std::string_view> words = commandWords(command.text);
    if (words.empty()) continue;
    const std::string name = lowerCased(words[0]);
    // Exactly two characters: "d:" changes the drive, while "d:\wp.exe" goes on to be looked up as
    // a program.
    if (name.size() == 2 && name[1] == ':' && isAsciiLetter(name[0])) {
      if (!drives.folderOf(name[0])) {
        addWarning(warnings, command.line, WarningCode::kDriveNotMounted, name + " " + notMountedText(name[0]),
                   {WarningAbout::Kind::kWord, std::string(words[0])});
      }
      // The drive is changed even after the warning, so the commands that follow are looked up
      // from the drive that was asked for.
      session.drive = raisedAscii(name[0]);
      continue;
    }
    if (name == "cd" || name == "chdir" || name == "cdd") {
      if (words.size() > 1) changeFolderWarning(drives, session, command, name, words[1], warnings);
      continue;
    }
    if (name == "path") {
      if (words.size() > 1) setPath(session, command.text.substr(command.text.find(words[1])));
      continue;
    }
    if (name == "set" && words.size() > 1) {
      const std::string_view assignment = std::string_view(command.text).substr(command.text.find(words[1]));
      const std::size_t equals = assignment.find('=');
      // "set path=c:\dos" has its equals sign at 4 in the assignment, so setPath gets "c:\dos".
      // Other variables leave the session alone.
      if (equals != std::string_view::npos && equalIgnoringCase(trimmedOfBlanks(assignment.substr(0, equals)), "path")) {
        setPath(session, assignment.substr(equals + 1));
      }
      continue;
    }
    const bool called = name == "call";
    // CALL is let through here, because what matters is the program named after it. CALL with
    // nothing after it makes no step.
    if (is4DosInternalCommand(name) && !called) continue;
    if (called && words.size() < 2) continue;
    const std::string_view program = called ? words[1] : words[0];
    // A value only the DOS machine knows (%comspec%) names a program the preview cannot look up.
    if (program.find('%') != std::string_view::npos) continue;
    // The step points at the caller's command, so that vector must outlive the steps and not be
    // resized. The session is copied in, so that a later CD does not alter where this program
    // started. The values stand in the order of DriveStep's fields.
    DriveStep step{&command, std::string(program), std::nullopt, {}, WarningCode::kNoSuchProgram, called, session};
    step.program = findProgram(drives, session, program, step.missing, step.missingCode);
    if (!step.program && (warn == DriveWarnings::kEverything ||
                          (warn == DriveWarnings::kBatchPrograms && step.startsBatchProgram()))) {
      // Written to given and not to warnings, which under kBatchPrograms is the list that is
      // thrown away.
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
  // Sets the current folder of the batch program's own drive only; the session's other drives keep
  // what a new DosSession has.
  if (batchPlace) session.current[session.drive] = batchPlace->folder;
  session.path = std::move(path);
  return session;
}

void warnAboutChoicesOnDrives(const DosDrives& drives, const DosSession& start, const ChoiceModel& choices,
                              DriveWarnings warn, std::vector<Warning>& warnings) {
  for (const Choice& choice : choices.choices) {
    // A fresh copy each time, so that a CD in one choice's commands does not move the start of the
    // next.
    DosSession session = start;
    followCommandsOnDrives(drives, session, choice.outcome.commands, warn, warnings);
  }
}

}  // namespace tolva::preview
