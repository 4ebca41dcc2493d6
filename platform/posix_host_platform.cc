// The POSIX host: its console, its file system seen as a DOS disk, and its
// files by path.
#include "platform/assembled_host_platform.h"
#include "platform/posix_host.h"

namespace tolva {

std::unique_ptr<HostPlatform> makeHostPlatform() {
  return std::make_unique<AssembledHostPlatform>(makePosixConsole(), makePosixFileSystem(), makePosixHostFiles(),
                                                 makePosixRawKeyboard);
}

}  // namespace tolva
