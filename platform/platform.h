// What a run is given to work with: its console and its file system.
#pragma once

#include "platform/console.h"
#include "platform/file_system.h"

namespace tolva {

struct Platform {
  Console& console;
  FileSystem& files;
};

}  // namespace tolva
