#include "preview/modes/run_preview.h"

#include <cstdint>
#include <optional>

#include "platform/ascii_text.h"
#include "preview/batch/dos_drives.h"
#include "preview/batch/key_names.h"
#include "preview/invocation/preview_options.h"
#include "preview/live/live_preview.h"
#include "preview/menu/html_page.h"
#include "preview/menu/key_table.h"
#include "preview/menu/menu_preview.h"
#include "preview/menu/menu_tree.h"
#include "preview/recovery/to_description.h"
#include "preview/screen/cp437.h"
#include "preview/screen/screen_text.h"
#include "preview/source/batch_source.h"
#include "preview/source/compile_description.h"
#include "preview/source/cut_texts.h"
#include "preview/source/description_warnings.h"
#include "preview/source/host_file_message.h"

namespace tolva::preview {
namespace {

constexpr std::string_view kProgram = "tolva-preview: ";

// The page is never written over the file being previewed.
bool pageWouldReplaceInput(const PreviewPlatform& platform, const PreviewOptions& options,
                           const BatchSource& source) {
  if (options.output != PreviewOptions::Output::kHtml || !source.input) return false;
  return platform.hostFiles.identify(options.htmlPath) == source.input;
}

void writeWarnings(const PreviewPlatform& platform, const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings) platform.err << utf8OfCp437(warning) << "\n";
  platform.err.flush();
}

}  // namespace

int runPreview(const PreviewPlatform& platform, const std::vector<std::string>& arguments) {
  const OptionsParse parse = parsePreviewOptions(arguments);
  if (!parse.options) {
    platform.err << kProgram << parse.error << "\n" << kUsage;
    return kPreviewFailed;
  }
  const PreviewOptions& options = *parse.options;
  if (options.help) {
    platform.out << kUsage;
    return kPreviewShown;
  }
  if (options.descriptionPath) return writeDescriptionOf(platform, options.file, *options.descriptionPath);
  if (options.live) return runLivePreview(platform, options);
  std::optional<std::string> pressed;
  if (options.key) {
    pressed = storedValueOfKey(*options.key);
    if (!pressed) {
      if (options.key->starts_with('@')) {
        platform.err << kProgram << "no key press gives " << *options.key << ": " << keyFix(*options.key) << "\n";
      } else {
        platform.err << kProgram << "no key is called " << *options.key
                     << " (give one character, @ and a key code, or a name such as F1, Enter, Esc)\n";
      }
      return kPreviewFailed;
    }
  }
  DosDrives drives(platform.hostFiles);
  for (const std::string& mapping : options.drives) {
    if (const std::optional<std::string> refused = drives.mount(mapping)) {
      platform.err << kProgram << *refused << "\n";
      return kPreviewFailed;
    }
  }
  if (options.tree) {
    const MenuTree tree = buildMenuTree(platform.hostFiles, platform.dosFiles, options.file,
                                        TreeOptions{options.echoOn, &drives, options.path});
    if (!tree.refusal.empty()) {
      platform.err << tree.refusal;
      return kPreviewFailed;
    }
    platform.out << utf8OfCp437Lines(tree.text);
    platform.out.flush();
    return options.strict && tree.warnings > 0 ? kPreviewWarned : kPreviewShown;
  }
  const SourceLoad load = loadBatchSource(platform.hostFiles, platform.dosFiles, options.file);
  if (!load.source) {
    platform.err << load.refusal;
    return kPreviewFailed;
  }
  const std::optional<BatchSource>& source = load.source;
  if (pageWouldReplaceInput(platform, options, *source)) {
    platform.err << kProgram << "will not write the page over " << options.htmlPath
                 << ": it is the file being previewed\n";
    return kPreviewFailed;
  }

  // A menu kept as a description starts the menus kept beside it as descriptions.
  drives.letDescriptionsStandIn(source->fromDescription());
  const DriveCheck driveCheck{drives, options.path};
  const MenuPreview preview =
      previewMenu(source->program, source->path, source->size, source->cutTexts, options.echoOn, pressed,
                  source->fromDescription() ? &source->descriptionLines : nullptr, &driveCheck);
  // Each warning names the file its author edits and the line, as compilers do.
  std::vector<std::string> warnings;
  for (const Warning& warning : preview.warnings) warnings.push_back(warningLineOf(source->warnedFile(), warning));
  const bool warned = !warnings.empty();

  if (options.output == PreviewOptions::Output::kHtml) {
    const HtmlPageInput page{.title = source->path,
                             .screen = preview.screen,
                             .showCursor = preview.waitsAtTheEnd,
                             .echoOn = options.echoOn,
                             .keys = preview.waits ? &preview.keys : nullptr,
                             .warnings = warnings};
    const FailureCode failure = platform.hostFiles.writeWhole(options.htmlPath, htmlPage(page));
    if (failure != FailureCode::kNone) {
      platform.err << kProgram << hostFileMessage(HostFileUse::kWrite, options.htmlPath, failure) << "\n";
      return kPreviewFailed;
    }
  } else if (options.output == PreviewOptions::Output::kTerminal && platform.outputIsTerminal && !pressed &&
             !options.keys) {
    // The screen comes last, so that the terminal's cursor stays on the
    // cell where 4DOS leaves its own.
    writeWarnings(platform, warnings);
    warnings.clear();
    if (platform.cells != nullptr) {
      platform.out.flush();
      platform.cells->showBelowText(consoleCellsOf(preview.screen));
    } else {
      platform.out << ansiScreenText(preview.screen, platform.terminalColours);
    }
  } else if ((!pressed && !options.keys) || options.output == PreviewOptions::Output::kText) {
    platform.out << plainScreenText(preview.screen);
  }
  if (options.keys && options.output != PreviewOptions::Output::kHtml) {
    platform.out << (preview.waits ? utf8OfCp437Lines(keyTableText(preview.keys)) : std::string("The batch program never waits for a key.\n"));
  }
  if (pressed) platform.out << utf8OfCp437(preview.pressLine) << "\n";
  platform.out.flush();
  writeWarnings(platform, warnings);
  if (options.strict && warned) return kPreviewWarned;
  return kPreviewShown;
}

}  // namespace tolva::preview
