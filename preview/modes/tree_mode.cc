#include "preview/modes/tree_mode.h"

#include "preview/batch/dos_drives.h"
#include "preview/menu/menu_tree.h"
#include "preview/screen/cp437.h"

namespace tolva::preview {

int runTreeMode(const PreviewPlatform& platform, const PreviewOptions& options) {
  DosDrives drives(platform.hostFiles);
  if (const std::optional<std::string> refused = drives.mountAll(options.drives)) {
    return previewFailed(platform, *refused);
  }
  const MenuTree tree = buildMenuTree(platform.hostFiles, platform.dosFiles, options.file,
                                      TreeOptions{options.echoOn, &drives, options.path, options.allowed});
  if (!tree.refusal.empty()) {
    platform.err << tree.refusal;
    return kPreviewFailed;
  }
  platform.out << utf8OfCp437Lines(tree.text);
  platform.out.flush();
  return options.strict && tree.warnings > 0 ? kPreviewWarned : kPreviewShown;
}

}  // namespace tolva::preview
