// The POSIX host: its console, its file system seen as a DOS disk, and its
// files by path.
#include "platform/assembled_host_platform.h"
#include "platform/posix_host.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tolva {
namespace {

// The C library's allocator raises the size from which it maps a block on
// its own once a large mapped block is freed; after that, the large reading
// buffers a run allocates again and again (the preview compiles one
// description after another for --tree) are cut from the heap between
// small blocks that stay, and the heap only grows. At a fixed size they
// stay mapped, each given back when freed, and memory stays linear.
void keepLargeBlocksMapped() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace

std::unique_ptr<HostPlatform> makeHostPlatform() {
  keepLargeBlocksMapped();
  return std::make_unique<AssembledHostPlatform>(makePosixConsole(), makePosixFileSystem(), makePosixHostFiles(),
                                                 makePosixRawKeyboard);
}

}  // namespace tolva
