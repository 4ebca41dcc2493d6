// The file system of a Windows host, seen as DOS sees its disks: Windows
// names are DOS names, and a drive letter names a real drive.
#pragma once

#include <memory>

#include "platform/file_system.h"

namespace tolva {

std::unique_ptr<FileSystem> makeWin32FileSystem();

}  // namespace tolva
