// The Windows host: its console, its drives seen as DOS disks, and its files
// by path.
#include "platform/assembled_host_platform.h"
#include "platform/win32_host.h"

namespace tolva {

// The console's keys are not given to tolva-preview --live yet: it refuses
// here as it does without a terminal.
std::unique_ptr<HostPlatform> makeHostPlatform() {
  return std::make_unique<AssembledHostPlatform>(makeWin32Console(), makeWin32FileSystem(), makeWin32HostFiles(),
                                                 RawKeyboardOpener(), makeWin32CellConsole());
}

}  // namespace tolva
