/*
 * Opens regular files for reading, retries reads and writes that a signal breaks off, and finds
 * folder entries without regard to case. A descriptor from openRegularFile belongs to the caller
 * until a PosixFdInputFile is built on it, which then closes it. Failed opens and reads come back
 * as a FailureCode, while writeAll hands back the raw errno for its caller to translate. The two
 * case-blind lookups agree on an unchanged folder, one using a kept listing and the other a fresh
 * scan.
 */
#include "platform/posix_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "platform/ascii_text.h"
#include "platform/posix_errors.h"

namespace tolva {
namespace {

// One number for both parts: 2 s and 5 ns give 2000000005.
std::uint64_t nanoseconds(const timespec& time) {
  return static_cast<std::uint64_t>(time.tv_sec) * 1000000000u + static_cast<std::uint64_t>(time.tv_nsec);
}

}  // namespace

OpenedFd openRegularFile(const std::string& path) {
  OpenedFd opened;
  // Non-blocking, so that opening a FIFO does not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    opened.failure = codeFromErrno(errno, FileOp::kOpenForReading);
    return opened;
  }
  // The status is taken from the open descriptor, not the path, so the file checked is the very
  // one that will be read.
  if (::fstat(fd, &opened.info) != 0 || !S_ISREG(opened.info.st_mode)) {
    ::close(fd);
    opened.failure = FailureCode::kPathFileAccessError;
    return opened;
  }
  // Opened with no other status flag, so clearing them all clears O_NONBLOCK.
  ::fcntl(fd, F_SETFL, 0);
  opened.fd = fd;
  return opened;
}

PosixFdInputFile::~PosixFdInputFile() { ::close(fd_); }

ReadResult PosixFdInputFile::read(std::span<char> buffer) {
  for (;;) {
    const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
    if (got >= 0) return {static_cast<std::size_t>(got), FailureCode::kNone};
    if (errno != EINTR) return {0, codeFromErrno(errno, FileOp::kRead)};
  }
}

ReadResult PosixFdInputFile::readAt(std::uint64_t offset, std::span<char> buffer) {
  // A larger offset would not survive the cast to off_t below.
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return {};
  for (;;) {
    // pread leaves the descriptor's position alone, so readAt does not disturb a sequence of read
    // calls.
    const ssize_t got = ::pread(fd_, buffer.data(), buffer.size(), static_cast<off_t>(offset));
    if (got >= 0) return {static_cast<std::size_t>(got), FailureCode::kNone};
    if (errno != EINTR) return {0, codeFromErrno(errno, FileOp::kRead)};
  }
}

FileVersion versionOf(const struct stat& info) {
  FileVersion version;
  version.size = static_cast<std::uint64_t>(info.st_size);
  version.marks = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                   nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
  return version;
}

VersionResult PosixFdInputFile::version() {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return {{}, codeFromErrno(errno, FileOp::kRead)};
  return {versionOf(info), FailureCode::kNone};
}

int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    // A write of 0 sets no errno, and retrying it could loop forever.
    if (put == 0) return kWroteNothing;
    // If 4 of 10 bytes were taken, the next write starts at the fifth with 6 left.
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return 0;
}

bool inputWithin(int fd, int timeoutMs) {
  pollfd poller{fd, POLLIN, 0};
  // A timeout (0) and a failed poll (-1, as after a signal) both count as no input.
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
    // Nothing is stored for a folder that cannot be opened, so the next lookup tries it again.
    if (dir == nullptr) return std::nullopt;
    while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
    // Byte order makes the first match below the lowest one: "README" comes before "readme".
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
    // Copied, because the next readdir may overwrite the entry that entryName points into.
    if (!best || entryName < *best) best = std::string(entryName);
  }
  ::closedir(dir);
  return best;
}

}  // namespace tolva
