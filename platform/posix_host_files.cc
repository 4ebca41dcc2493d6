// HostFiles on a POSIX host.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix_errors.h"
#include "platform/posix_host.h"
#include "platform/posix_io.h"

namespace tolva {
namespace {

constexpr std::size_t kReadBuffer = 64 * 1024;

class PosixHostFiles final : public HostFiles {
 public:
  HostFileRead readWhole(const std::string& path) override;
  FailureCode writeWhole(const std::string& path, std::string_view bytes) override;
};

HostFileRead PosixHostFiles::readWhole(const std::string& path) {
  HostFileRead result;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    result.failure = codeFromErrno(errno, FileOp::kOpenForReading);
    return result;
  }
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    result.failure = codeFromErrno(EISDIR, FileOp::kOpenForReading);
    return result;
  }
  char buffer[kReadBuffer];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      result.failure = codeFromErrno(errno, FileOp::kRead);
      result.bytes.clear();
      ::close(fd);
      return result;
    }
    if (got == 0) break;
    result.bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return result;
}

FailureCode PosixHostFiles::writeWhole(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return codeFromErrno(errno, FileOp::kCreate);
  const int failed = writeAll(fd, bytes);
  if (failed != 0) {
    ::close(fd);
    return failed == kWroteNothing ? FailureCode::kDiskFull : codeFromErrno(failed, FileOp::kWrite);
  }
  if (::close(fd) != 0) return codeFromErrno(errno, FileOp::kCommit);
  return FailureCode::kNone;
}

}  // namespace

std::unique_ptr<HostFiles> makePosixHostFiles() { return std::make_unique<PosixHostFiles>(); }

}  // namespace tolva
