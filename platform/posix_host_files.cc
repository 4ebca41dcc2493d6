// HostFiles on a POSIX host. A page is written through the same
// replacement as the batch program.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/posix_errors.h"
#include "platform/posix_host.h"
#include "platform/posix_io.h"
#include "platform/posix_replacement.h"

namespace tolva {
namespace {

constexpr std::size_t kReadBuffer = 64 * 1024;

class PosixHostFiles final : public HostFiles {
 public:
  HostFileRead readStart(const std::string& path, std::size_t limit) override;
  FailureCode writeWhole(const std::string& path, std::string_view bytes) override;
  std::optional<FileIdentity> identify(const std::string& path) override;
  HostEntry locate(const std::string& path) override;
  HostEntry findEntry(const std::string& folder, std::string_view name) override;
};

HostEntry::Kind kindOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return HostEntry::Kind::kNothing;
  if (S_ISREG(info.st_mode)) return HostEntry::Kind::kFile;
  if (S_ISDIR(info.st_mode)) return HostEntry::Kind::kFolder;
  return HostEntry::Kind::kOther;
}

// Reads from fd until limit bytes are in bytes or the file ends.
FailureCode readUpTo(int fd, std::size_t limit, std::string& bytes) {
  char buffer[kReadBuffer];
  while (bytes.size() < limit) {
    const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, limit - bytes.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return codeFromErrno(errno, FileOp::kRead);
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return FailureCode::kNone;
}

HostFileRead PosixHostFiles::readStart(const std::string& path, std::size_t limit) {
  HostFileRead result;
  // Non-blocking, so that opening a FIFO does not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    result.failure = codeFromErrno(errno, FileOp::kOpenForReading);
    return result;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    result.failure = FailureCode::kPathFileAccessError;
    return result;
  }
  result.failure = readUpTo(fd, limit, result.bytes);
  // The size when reading ended, in case the file grew meanwhile.
  if (::fstat(fd, &info) == 0) result.size = static_cast<std::uint64_t>(info.st_size);
  ::close(fd);
  if (result.failure != FailureCode::kNone) result.bytes.clear();
  result.size = std::max<std::uint64_t>(result.size, result.bytes.size());
  return result;
}

FailureCode PosixHostFiles::writeWhole(const std::string& path, std::string_view bytes) {
  // Through a symbolic link stat sees the file it leads to, the one the
  // replacement puts in place.
  std::optional<mode_t> keptMode;
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (const FailureCode refused = mayReplace(path, info); refused != FailureCode::kNone) return refused;
    keptMode = info.st_mode & 07777;
  } else if (errno != ENOENT) {
    return codeFromErrno(errno, FileOp::kCreate);
  }
  const std::size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return FailureCode::kPathNotFound;
  ReplacementFile replacement;
  if (const FailureCode failure = replacement.start(directory, name, keptMode); failure != FailureCode::kNone) {
    return failure;
  }
  if (const FailureCode failure = replacement.write(bytes); failure != FailureCode::kNone) return failure;
  return replacement.commit();
}

std::optional<FileIdentity> PosixHostFiles::identify(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return identityOf(info);
}

HostEntry PosixHostFiles::locate(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return {};
  HostEntry entry{kindOf(real), real};
  std::free(real);
  return entry;
}

HostEntry PosixHostFiles::findEntry(const std::string& folder, std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) return {};
  std::string path = joined(folder, name);
  HostEntry::Kind kind = kindOf(path);
  if (kind == HostEntry::Kind::kNothing) {
    const std::optional<std::string> match = findIgnoringCase(folder, name);
    if (!match) return {};
    path = joined(folder, *match);
    kind = kindOf(path);
  }
  if (kind == HostEntry::Kind::kNothing) return {};
  return {kind, path};
}

}  // namespace

std::unique_ptr<HostFiles> makePosixHostFiles() { return std::make_unique<PosixHostFiles>(); }

}  // namespace tolva
