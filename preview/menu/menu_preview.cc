#include "preview/menu/menu_preview.h"

#include <unordered_set>

#include "description/menu_description.h"
#include "preview/batch/batch_lines.h"
#include "preview/batch/batch_program_limit.h"
#include "preview/batch/dos_batch_path.h"
#include "preview/batch/key_names.h"
#include "preview/machine/key_press_run.h"
#include "preview/menu/choice_model.h"
#include "preview/menu/name_warnings.h"
#include "preview/source/description_warnings.h"

namespace tolva::preview {
namespace {

// What the preview can say of a program 4DOS refuses for its size; 4DOS
// gives its "Out of memory" at line 0, before it runs any line.
void warnAboutSize(std::uint64_t size, std::size_t read, std::vector<Warning>& warnings) {
  if (!tooLargeFor4Dos(size)) return;
  std::string text = "the batch program is " + std::to_string(size) +
                     " bytes, and 4DOS refuses one of 64K (65536) bytes or more with \"Out of memory\"";
  if (size > read) text += "; only its first " + std::to_string(read) + " bytes were read";
  addWarning(warnings, 0, WarningCode::kTooLarge, std::move(text));
}

// A shown text longer than the screen is cut by tolva; the warning sits on
// the batch line that shows the choice (line 5 + its number).
void warnAboutCutTexts(const std::vector<CutText>& cutTexts, std::vector<Warning>& warnings) {
  for (const CutText& cut : cutTexts) {
    addWarning(warnings, 5 + cut.choice, WarningCode::kTextCut,
               "the text of choice " + std::to_string(cut.choice) + " has " + std::to_string(cut.length) +
                   " characters in the description; tolva keeps its first " +
                   std::to_string(kDescriptionWidth) + ", as the box cannot be wider than the screen");
  }
}

// What 4DOS does differently in what the keys run: each key that takes a
// choice, and any other key, as --key tells it for that key.
void warnAboutWhatKeysRun(const ChoiceModel& model, std::vector<Warning>& warnings) {
  std::unordered_set<std::string> given;  // "line:text", as many keys may warn of one thing
  for (const Warning& warning : warnings) given.insert(std::to_string(warning.line) + ":" + warning.text);
  const auto add = [&](const PressOutcome& outcome) {
    for (const Warning& warning : outcome.warnings) {
      if (given.insert(std::to_string(warning.line) + ":" + warning.text).second) warnings.push_back(warning);
    }
  };
  for (const Choice& choice : model.choices) {
    for (const PressOutcome& outcome : choice.outcomes) add(outcome);
  }
  if (model.otherwise) add(*model.otherwise);
  if (model.refused) add(*model.refused);
}

// A menu outside the folders mounted as drives is no file of the DOS
// machine's: its commands are looked up from the first drive's root, where
// its sub-menus are rarely found.
void warnAboutPlaceOffTheDrives(const DosDrives& drives, const std::string& dosPath, std::vector<Warning>& warnings) {
  std::string mounted;
  for (const auto& [drive, folder] : drives.mounted()) {
    mounted += (mounted.empty() ? "" : ", ") + driveName(drive) + " " + folder;
  }
  addWarning(warnings, 0, WarningCode::kOffTheDrives,
             "this menu lies outside the folders given to --drive (" + mounted + "): the preview takes it as " +
                 dosPath + " and looks up what its keys run from there; give --drive the folder that holds it, or "
                 "put the menu on the drive");
}

// Where the choices' commands start on the drives, and what 4DOS finds
// there of what they run.
void checkOnDrives(const DriveCheck& drives, const std::optional<DosPathPlace>& batchPlace,
                   const BatchMachine& machine, MenuPreview& preview, std::vector<Warning>& warnings) {
  preview.driveStart = drives.start;
  if (!preview.driveStart) {
    std::optional<std::string> path = drives.path;
    if (!path) {
      const auto set = machine.variables().find("PATH");
      if (set != machine.variables().end()) path = set->second;
    }
    preview.driveStart = startingSession(drives.drives, batchPlace, std::move(path));
  }
  warnAboutChoicesOnDrives(drives.drives, *preview.driveStart, preview.choices, drives.warn, warnings);
  warnAboutUnknownNames(drives.drives, *preview.driveStart, preview.choices, warnings);
  warnAboutMenuNames(drives.drives, *preview.driveStart, preview.choices, warnings);
}

// A warning about a program's line that names no column takes the column
// of the word it is about, else of the line's first command.
void placeColumns(std::string_view program, std::vector<Warning>& warnings) {
  const std::vector<std::string> lines = splitBatchLines(program);
  for (Warning& warning : warnings) {
    if (warning.line <= 0 || warning.column > 0) continue;
    const std::string_view text =
        static_cast<std::size_t>(warning.line) <= lines.size() ? std::string_view(lines[warning.line - 1]) : "";
    std::size_t at = std::string_view::npos;
    if (warning.about.kind == WarningAbout::Kind::kWord) at = placeOfWord(text, warning.about.word);
    if (at == std::string_view::npos) at = text.find_first_not_of(" \t");
    warning.column = static_cast<int>(at == std::string_view::npos ? 0 : at) + 1;
  }
}

// A program that waits for no key: it ends so, or it goes on in another
// batch program (a menu perhaps) that takes its place.
void warnAboutNoWait(const PressOutcome& ran, const DriveCheck* drives, const MenuPreview& preview, int lastLine,
                     std::vector<Warning>& warnings) {
  if (drives != nullptr) {
    const ChoiceRoute route =
        routeOf(ran, RouteContext{drives->drives, *preview.driveStart, drives->kinds, preview.dosPath, {}});
    if (route.then == ChoiceRoute::Then::kGoesOn) {
      addWarning(warnings, ran.commands[route.steps.back().command].line, WarningCode::kNeverWaits,
                 "the batch program waits for no key itself: here " + afterRoute(route));
      return;
    }
  }
  addWarning(warnings, lastLine, WarningCode::kNeverWaits,
             "the batch program ends without waiting for a key; the screen is shown as it is at its end");
}

}  // namespace

MenuPreview previewMenu(const BatchSource& source, bool echoOn, const DriveCheck* drives) {
  const std::vector<DescriptionLine>* descriptionLines = source.description ? &source.description->lines : nullptr;
  const bool onDrives = drives != nullptr && drives->drives.any();
  const std::optional<DosPathPlace> batchPlace =
      onDrives ? drives->drives.placeOf(source.path) : std::optional<DosPathPlace>();
  MenuPreview preview;
  preview.dosPath = dosBatchPath(source.path, batchPlace);
  KeyPressRun run(source.program, preview.dosPath, echoOn,
                  source.fromDescription() ? BatchMachine::Written::kFromADescription : BatchMachine::Written::kByHand);
  if (onDrives && drives->warn == DriveWarnings::kEverything) {
    // On the drives given, what the commands name is looked up as the keys run, and warned of.
    run.machine().continueFrom({}, {}, startingSession(drives->drives, batchPlace, drives->path));
    run.machine().useDrives(&drives->drives);
  }
  const BatchMachine& machine = run.machine();
  preview.waits = run.runToKeyWait();
  std::vector<Warning> warnings;
  if (onDrives && !batchPlace) warnAboutPlaceOffTheDrives(drives->drives, preview.dosPath, warnings);
  // For a description, the key table and the warnings name the lines its author edits.
  const LineNamer lineOf = [&](int line) {
    return descriptionLines != nullptr ? descriptionLineOfBatchLine(line, *descriptionLines) : line;
  };
  // On the drives, what a key runs is told to where it takes 4DOS.
  OutcomeText describe = describeOutcome;
  if (preview.waits) {
    preview.choices = readChoices(run);
    warnAboutKeys(preview.choices, machine.waitingLine(), lineOf, warnings);
    warnAboutWhatKeysRun(preview.choices, warnings);
    if (onDrives) {
      checkOnDrives(*drives, batchPlace, machine, preview, warnings);
      describe = [&preview, drives](const PressOutcome& outcome) {
        return describeRoute(outcome, routeOf(outcome, RouteContext{drives->drives, *preview.driveStart, drives->kinds,
                                                                   preview.dosPath, {}}));
      };
    }
    preview.keys = keyRows(preview.choices, lineOf, describe);
  }
  preview.screen = machine.screen();
  preview.echoed = machine.echoed();
  warnAboutSize(source.size, source.program.size(), warnings);
  if (source.description) warnAboutCutTexts(source.description->cutTexts, warnings);
  for (const Warning& warning : machine.warnings()) addWarning(warnings, warning);
  if (!preview.waits) {
    // Run again, watched: rare, and a menu's own drawing need not be told.
    KeyPressRun watched(source.program, preview.dosPath, echoOn);
    preview.ran = watched.start();
    if (onDrives) preview.driveStart = drives->start.value_or(startingSession(drives->drives, batchPlace, drives->path));
    warnAboutNoWait(*preview.ran, onDrives ? drives : nullptr, preview, machine.lastLine(), warnings);
  }
  if (descriptionLines != nullptr) {
    warnings = descriptionWarnings(warnings, *descriptionLines);
  } else {
    placeColumns(source.program, warnings);
  }
  preview.warnings = sortedByLine(std::move(warnings));
  return preview;
}

}  // namespace tolva::preview
