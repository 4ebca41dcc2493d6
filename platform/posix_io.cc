#include "platform/posix_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace tolva {

int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    if (put == 0) return kWroteNothing;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return 0;
}

bool inputWithin(int fd, int timeoutMs) {
  pollfd poller{fd, POLLIN, 0};
  return ::poll(&poller, 1, timeoutMs) > 0;
}

}  // namespace tolva
