#include "preview/modes/show_mode.h"

#include <optional>
#include <string>
#include <vector>

#include "preview/batch/dos_drives.h"
#include "preview/batch/key_names.h"
#include "preview/menu/html_page.h"
#include "preview/menu/key_table.h"
#include "preview/menu/menu_preview.h"
#include "preview/menu/menu_stack.h"
#include "preview/modes/watch.h"
#include "preview/screen/cp437.h"
#include "preview/screen/screen_text.h"
#include "preview/source/batch_source.h"
#include "preview/source/host_file_message.h"
#include "preview/source/same_file.h"

namespace tolva::preview {
namespace {

// Why no key press gives the value --key names.
std::string keyRefusal(const std::string& key) {
  if (key.starts_with('@')) return "no key press gives " + key + ": " + keyFix(key);
  return "no key is called " + key + " (give one character, @ and a key code, or a name such as F1, Enter, Esc)";
}

// Why the page may not be written where --html asks: never over the file
// being previewed nor the other file of its pair (the batch program of a
// description, the description of a batch program), by any name.
std::optional<std::string> pageRefusal(const PreviewPlatform& platform, const PreviewOptions& options,
                                       const BatchSource& source) {
  if (options.output != PreviewOptions::Output::kHtml) return std::nullopt;
  HostFiles& files = platform.hostFiles;
  const std::string& page = options.htmlPath;
  const std::string over = "will not write the page over " + page + ": ";
  const bool previewed = source.input && files.identify(page) == source.input;
  if (source.description) {
    if (previewed || namesOneFile(files, page, hostPathOfDosPath(source.description->path))) {
      return over + "it is the file being previewed";
    }
    if (namesOneFile(files, page, hostPathOfDosPath(source.path))) {
      return over + "it is the batch program tolva writes from " + source.description->path;
    }
    return std::nullopt;
  }
  if (previewed || namesOneFile(files, page, source.path)) return over + "it is the file being previewed";
  const std::string description = source.path.substr(0, source.path.size() - 4) + ".mnu";
  if (namesBatchProgram(source.path) && namesOneFile(files, page, description)) {
    return over + "it is the description " + source.path + " is written from";
  }
  return std::nullopt;
}

// The screen standard output shows: none beside a page; with --key or
// --keys only when --text asks for it; in the terminal's colours on a
// terminal, unless --text asks for text.
enum class ScreenShown { kNone, kTerminal, kText };
ScreenShown screenShown(const PreviewPlatform& platform, const PreviewOptions& options) {
  using Output = PreviewOptions::Output;
  if (options.output == Output::kHtml) return ScreenShown::kNone;
  const bool answersOnly = !options.pressed.empty() || options.keys;
  if (options.output == Output::kTerminal && platform.outputIsTerminal && !answersOnly) return ScreenShown::kTerminal;
  if (!answersOnly || options.output == Output::kText) return ScreenShown::kText;
  return ScreenShown::kNone;
}

void writeWarnings(const PreviewPlatform& platform, const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings) platform.err << utf8OfCp437(warning) << "\n";
  platform.err.flush();
}

// What the keys pressed left: the screen, and what each key did.
struct Pressed {
  Screen screen;
  bool waits = false;  // a menu waits for a key on it
  std::vector<std::string> reports;  // "Key W: 4DOS runs: ..."
};

std::optional<int> writePage(const PreviewPlatform& platform, const PreviewOptions& options,
                             const BatchSource& source, const MenuPreview& preview, const Pressed& pressed,
                             const std::vector<std::string>& warnings) {
  const HtmlPageInput page{.title = source.path,
                           .screen = pressed.screen,
                           .showCursor = pressed.waits,
                           .echoOn = options.echoOn,
                           .keys = preview.waits ? &preview.keys : nullptr,
                           .warnings = warnings};
  const FailureCode failure = platform.hostFiles.writeWhole(options.htmlPath, htmlPage(page));
  if (failure == FailureCode::kNone) return std::nullopt;
  return previewFailed(platform, hostFileMessage(HostFileUse::kWrite, options.htmlPath, failure));
}

// The screen on the terminal. It comes after the warnings, so that the
// terminal's cursor stays on the cell where 4DOS leaves its own.
void showOnTerminal(const PreviewPlatform& platform, const Screen& screen, std::vector<std::string>& warnings) {
  writeWarnings(platform, warnings);
  warnings.clear();
  if (platform.cells != nullptr) {
    platform.out.flush();
    platform.cells->showBelowText(consoleCellsOf(screen));
  } else {
    platform.out << ansiScreenText(screen, platform.terminalColours);
  }
}

// What standard output shows, then the warnings left to write, and the
// notes after them, which fail no --strict.
int show(const PreviewPlatform& platform, const PreviewOptions& options, const BatchSource& source,
         const MenuPreview& preview, const Pressed& pressed, std::vector<std::string> warnings,
         const std::vector<std::string>& notes) {
  const bool warned = !warnings.empty();
  warnings.insert(warnings.end(), notes.begin(), notes.end());
  if (options.output == PreviewOptions::Output::kHtml) {
    if (const std::optional<int> failed = writePage(platform, options, source, preview, pressed, warnings)) {
      return *failed;
    }
  }
  switch (screenShown(platform, options)) {
    case ScreenShown::kTerminal: showOnTerminal(platform, pressed.screen, warnings); break;
    case ScreenShown::kText: platform.out << plainScreenText(pressed.screen); break;
    case ScreenShown::kNone: break;
  }
  if (options.keys && options.output != PreviewOptions::Output::kHtml) {
    platform.out << (preview.waits ? utf8OfCp437Lines(keyTableText(preview.keys))
                                   : std::string("The batch program never waits for a key.\n"));
  }
  for (const std::string& report : pressed.reports) platform.out << utf8OfCp437(report) << "\n";
  platform.out.flush();
  writeWarnings(platform, warnings);
  return options.strict && warned ? kPreviewWarned : kPreviewShown;
}

// What one key pressed in the menus did: as the key table tells it, and
// what the screen does not show of it.
std::string pressKey(MenuStack& menus, const std::string& stored, bool everWaits, MenuKinds& kinds) {
  const std::string start = "Key " + keyDisplayName(stored) + ": ";
  if (!everWaits) return start + "the batch program never waits for a key";
  std::string report = menus.running() ? menus.foretell(stored, &kinds) : menus.menuLine();
  if (!menus.running()) report = lowerCased(report.substr(0, 1)) + report.substr(1, report.size() - 2);
  menus.press(stored);
  if (!menus.unshown().empty()) report += "; " + outputNotShownText(menus.unshown());
  // The screen is the one at the pause, as --live shows it.
  if (menus.atPause()) report += "; the screen is 4DOS's at the pause, where a further --key goes on";
  return start + report;
}

// Runs FILE's menu as --live runs it, the keys pressed in turn, into the
// menus they start.
Pressed pressKeys(const PreviewPlatform& platform, const PreviewOptions& options, DosDrives& drives,
                  const BatchSource& source, const std::vector<std::string>& keys, MenuKinds& kinds) {
  MenuStack menus(platform.hostFiles, drives, MenuStackSettings{options.echoOn, options.path, false}, source);
  menus.start();
  Pressed pressed;
  const bool everWaits = menus.running();
  for (const std::string& key : keys) pressed.reports.push_back(pressKey(menus, key, everWaits, kinds));
  pressed.screen = menus.screen();
  pressed.waits = menus.running();
  return pressed;
}

// FILE shown once; its exit status.
int showOnce(const PreviewPlatform& platform, const PreviewOptions& options) {
  std::vector<std::string> keys;
  for (const std::string& key : options.pressed) {
    const std::optional<std::string> stored = storedValueOfKey(key);
    if (!stored) return previewFailed(platform, keyRefusal(key));
    keys.push_back(*stored);
  }
  DosDrives drives(platform.hostFiles);
  if (const std::optional<std::string> refused = drives.mountAll(options.drives)) {
    return previewFailed(platform, *refused);
  }
  const SourceLoad load = loadBatchSource(platform.hostFiles, platform.dosFiles, options.file);
  if (!load.source) {
    platform.err << load.refusal;
    return kPreviewFailed;
  }
  const BatchSource& source = *load.source;
  if (const std::optional<std::string> refused = pageRefusal(platform, options, source)) {
    return previewFailed(platform, *refused);
  }
  // Without --drive the menu's own folder is drive C, where the menus it
  // starts are found; only the drives given are checked for every program.
  const bool drivesGiven = drives.any();
  drives.mountFolderOf(source.path);
  // A menu kept as a description starts the menus kept beside it as descriptions.
  drives.letDescriptionsStandIn(source.fromDescription());
  MenuKinds kinds(platform.hostFiles);
  const DriveCheck driveCheck{drives, options.path, std::nullopt,
                              drivesGiven ? DriveWarnings::kEverything : DriveWarnings::kNothing, &kinds};
  const MenuPreview preview = previewMenu(source, options.echoOn, &driveCheck);
  const Pressed pressed = pressKeys(platform, options, drives, source, keys, kinds);
  std::vector<std::string> notes;
  if (preview.echoed) {
    const Warning echo = programNote(
        "batch echo is on, as typed at the 4DOS prompt, so 4DOS shows each line it runs over the menu; " +
        std::string(kCleanStart));
    notes.push_back(warningLineOf(source.warnedFile(), echo));
  }
  return show(platform, options, source, preview, pressed,
              warningLines(source, withoutAllowed(preview.warnings, options.allowed)), notes);
}

}  // namespace

int runShowMode(const PreviewPlatform& platform, const PreviewOptions& options) {
  if (!options.watch) return showOnce(platform, options);
  // The version of the file FILE was read from, not the file read again;
  // until a load finds one (FILE is not there yet), the load's refusal.
  std::optional<SourceFile> read;
  const auto look = [&]() -> std::string {
    if (!read) {
      SourceLoad load = loadBatchSource(platform.hostFiles, platform.dosFiles, options.file);
      if (!load.file.found()) return load.refusal;
      read = std::move(load.file);
    }
    return versionText(versionOfSourceFile(platform.hostFiles, platform.dosFiles, *read));
  };
  return watchUntilBreak(platform, options.file, [&] { showOnce(platform, options); }, look);
}

}  // namespace tolva::preview
