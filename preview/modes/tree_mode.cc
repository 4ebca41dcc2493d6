/*
 * Builds the tree of menus reachable from a file and prints it, once or again after each change.
 * treeOf starts from nothing each time, mounting the drives afresh, and showTree turns the result
 * into output and an exit status. When watching, draw replaces the tree that look reads, so the
 * files watched follow the latest drawing.
 */
#include "preview/modes/tree_mode.h"

#include "preview/batch/dos_drives.h"
#include "preview/menu/menu_tree.h"
#include "preview/modes/watch.h"
#include "preview/screen/cp437.h"

namespace tolva::preview {

namespace {

MenuTree treeOf(const PreviewPlatform& platform, const PreviewOptions& options, std::optional<std::string>& refused) {
  DosDrives drives(platform.hostFiles);
  refused = drives.mountAll(options.drives);
  if (refused) return {};
  return buildMenuTree(platform.hostFiles, platform.dosFiles, options.file,
                       TreeOptions{options.echoOn, &drives, options.path, options.allowed});
}

int showTree(const PreviewPlatform& platform, const PreviewOptions& options, const MenuTree& tree,
             const std::optional<std::string>& refused) {
  if (refused) return previewFailed(platform, *refused);
  if (!tree.refusal.empty()) {
    platform.err << tree.refusal;
    return kPreviewFailed;
  }
  platform.out << utf8OfCp437Lines(tree.text);
  platform.out.flush();
  return options.strict && tree.warnings > 0 ? kPreviewWarned : kPreviewShown;
}

}  // namespace

int runTreeMode(const PreviewPlatform& platform, const PreviewOptions& options) {
  std::optional<std::string> refused;
  MenuTree tree = treeOf(platform, options, refused);
  if (!options.watch) return showTree(platform, options, tree, refused);
  // Every menu the tree read; without a tree, FILE read again.
  const auto look = [&] {
    // With no menus there are no versions to compare, so the build is repeated and its text
    // compared instead; again leaves refused as last drawn.
    if (tree.menus.empty()) {
      std::optional<std::string> again;
      const MenuTree now = treeOf(platform, options, again);
      return again.value_or("") + now.refusal + now.text;
    }
    std::string sum;
    // A menu of size 120 with one mark 7 adds its name and "120 7"; a removed one adds "none".
    for (const std::string& menu : tree.menus) sum += menu + "\n" + versionText(platform.hostFiles.versionOf(menu));
    return sum;
  };
  const auto draw = [&] {
    tree = treeOf(platform, options, refused);
    showTree(platform, options, tree, refused);
  };
  // look runs before draw, so the tree built above supplies the first list of menus.
  return watchUntilBreak(platform, options.file, draw, look);
}

}  // namespace tolva::preview
