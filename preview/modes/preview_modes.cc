/*
 * Decides which mode a parsed command line runs and whether its options may go together. The table
 * kModes ties the option that asks for a mode to the options it accepts and the function that runs
 * it. chooseMode walks it once for the first row asked for, then again to check the given options
 * against each row whose option was given. It runs nothing itself: the caller gets a pointer into
 * the table, or null with a reason.
 */
#include "preview/modes/preview_modes.h"

#include <array>

#include "preview/live/live_preview.h"
#include "preview/modes/help_text.h"
#include "preview/modes/show_mode.h"
#include "preview/modes/tree_mode.h"
#include "preview/recovery/to_description.h"

namespace tolva::preview {
namespace {

int showHelp(const PreviewPlatform& platform, const PreviewOptions&) {
  platform.out << kUsage << kPreviewHelp;
  return kPreviewShown;
}

int writeDescription(const PreviewPlatform& platform, const PreviewOptions& options) {
  return writeDescriptionOf(platform, options.file, *options.descriptionPath,
                            DescriptionWriting{options.force, options.draft});
}

// An option left out here would be refused beside --help, and with an empty text, since the help
// row has no refusal words.
constexpr OptionSet kEverything = {Option::kKey,  Option::kKeys,          Option::kEcho, Option::kOutput,
                                   Option::kStrict, Option::kAllow, Option::kDrive, Option::kPath, Option::kHelp,
                                   Option::kToDescription, Option::kTree, Option::kLive, Option::kForce, Option::kDraft,
                                   Option::kWatch};

// The show row has no option and so matches any command line; it must stay last, or rows after it
// would never be chosen.
constexpr std::array kModes = {
    PreviewMode{Mode::kHelp, "--help", Option::kHelp, false, kEverything, {}, showHelp},
    PreviewMode{Mode::kToDescription, "--to-description", Option::kToDescription, true,
                {Option::kForce, Option::kDraft}, "--to-description takes only the batch program FILE, --force and --draft",
                writeDescription},
    PreviewMode{Mode::kTree, "--tree", Option::kTree, true,
                {Option::kEcho, Option::kStrict, Option::kAllow, Option::kWatch, Option::kDrive, Option::kPath},
                "--tree goes with --echo, --strict, --allow, --watch, --drive and --path only", runTreeMode},
    // The live preview shows its screen and warnings on the terminal itself.
    PreviewMode{Mode::kLive, "--live", Option::kLive, true, {Option::kEcho, Option::kAllow, Option::kDrive, Option::kPath},
                "--live takes only FILE, --echo, --allow, --drive and --path", runLivePreview},
    PreviewMode{Mode::kShow, "FILE", std::nullopt, true,
                {Option::kKey, Option::kKeys, Option::kEcho, Option::kOutput, Option::kStrict, Option::kAllow,
                 Option::kWatch, Option::kDrive, Option::kPath},
                {}, runShowMode},
};

bool asked(const PreviewMode& row, const PreviewOptions& options) {
  return !row.option || options.given.has(*row.option);
}

}  // namespace

std::span<const PreviewMode> previewModes() { return kModes; }

ModeChoice chooseMode(const PreviewOptions& options) {
  const PreviewMode* chosen = nullptr;
  for (const PreviewMode& row : kModes) {
    if (asked(row, options)) {
      chosen = &row;
      break;
    }
  }
  // chosen cannot be null here, because the show row matches when nothing else does. A missing
  // FILE is reported before a bad combination.
  if (chosen->needsFile && !options.given.has(Option::kFile)) return {nullptr, "no FILE given"};
  // With --tree and --live both given, the tree row comes first and does not take kLive, so its
  // refusal is the one returned.
  for (const PreviewMode& row : kModes) {
    if (!row.option || !asked(row, options)) continue;
    // --help goes with anything, and shows only the usage.
    OptionSet allowed = row.takes;
    allowed.add(Option::kFile);
    allowed.add(Option::kHelp);
    allowed.add(*row.option);
    if (!options.given.within(allowed)) return {nullptr, std::string(row.refusal)};
  }
  // The show mode has no option of its own: what it does not take belongs
  // to a mode not asked for.
  if (!chosen->option) {
    // Reaching this means no mode option was given, so of the options in kEverything only --force
    // and --draft can fall outside the set; hence the fixed message.
    OptionSet allowed = chosen->takes;
    allowed.add(Option::kFile);
    if (!options.given.within(allowed)) return {nullptr, "--force and --draft go with --to-description only"};
  }
  return {chosen, {}};
}

}  // namespace tolva::preview
