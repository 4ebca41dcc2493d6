// tolva-preview --tree: every menu reachable from one by any key, each
// once, with its warnings, and what each key runs outside the menus. A key
// whose commands start a batch program goes into it as 4DOS does: by its
// name (4DOS goes on in the new program and does not come back) or by CALL
// (it comes back); after a CD the program is looked for from the new
// folder. Which command starts which menu is menu_start.h's answer, the
// live preview's too. A menu met again, a loop among them, is named, not
// followed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/host_files.h"
#include "preview/batch/dos_drives.h"
#include "preview/batch/warning_code.h"

namespace tolva::preview {

struct TreeOptions {
  bool echoOn = false;
  // The drives mounted with --drive. With none, the folder of FILE is taken
  // as the root of drive C, to find the menus the keys start, and only a
  // missing batch program is warned about; so too with drives that hold
  // only the folder of the menus (DosDrives::mountOwnFolder).
  DosDrives* drives = nullptr;
  std::optional<std::string> path;  // --path
  std::vector<WarningCode> allowed{};  // --allow: kinds of warning left out
};

struct MenuTree {
  std::string text;          // the tree, one section per menu, in CP437 bytes
  std::size_t warnings = 0;  // in the whole tree, a menu that cannot be read included
  std::string refusal;       // when FILE itself cannot be previewed: why, and no text
  std::vector<std::string> menus{};  // the host path of each menu read, FILE's when it was found on the host
};

// file as tolva-preview's command line names it.
MenuTree buildMenuTree(HostFiles& hostFiles, FileSystem& dosFiles, const std::string& file,
                       const TreeOptions& options);

}  // namespace tolva::preview
