// The Windows host: its console, its drives seen as DOS disks, and its files
// by path.
#include "platform/assembled_host_platform.h"
#include "platform/win32_host.h"

namespace tolva {

std::unique_ptr<HostPlatform> makeHostPlatform() {
  return std::make_unique<AssembledHostPlatform>(makeWin32Console(), makeWin32FileSystem(), makeWin32HostFiles(),
                                                 makeWin32RawKeyboard, makeWin32CellConsole());
}

}  // namespace tolva
