// Whether two host paths name one file, as the files of a menu's pair are
// guarded by every output of the preview.
#pragma once

#include <string>

#include "platform/host_files.h"

namespace tolva::preview {

// Names in one folder that differ only in the case of A-Z, which DOS takes
// for one name; or the same existing file by identity (a hard link, a name
// in another case on a host that does not tell case apart), b found in its
// folder as DOS finds names.
bool namesOneFile(HostFiles& files, const std::string& a, const std::string& b);

// A path as DOS names it ("menus\main.mnu") as a host path.
std::string hostPathOfDosPath(std::string dosPath);

}  // namespace tolva::preview
