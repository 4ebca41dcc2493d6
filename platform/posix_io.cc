#include "platform/posix_io.h"

#include <dirent.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/ascii_text.h"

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

std::string joined(const std::string& directory, std::string_view name) {
  if (directory.empty()) return std::string(name);
  std::string path = directory;
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

std::optional<std::string> FolderNames::findIgnoringCase(const std::string& directory, std::string_view name) {
  auto folder = folders_.find(directory);
  if (folder == folders_.end()) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) return std::nullopt;
    while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    folder = folders_.emplace(directory, std::move(names)).first;
  }
  for (const std::string& entry : folder->second) {
    if (equalIgnoringCase(entry, name)) return entry;
  }
  return std::nullopt;
}

std::optional<std::string> findIgnoringCase(const std::string& directory, std::string_view name) {
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view entryName = entry->d_name;
    if (!equalIgnoringCase(entryName, name)) continue;
    if (!best || entryName < *best) best = std::string(entryName);
  }
  ::closedir(dir);
  return best;
}

}  // namespace tolva
