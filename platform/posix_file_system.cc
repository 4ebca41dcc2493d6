// Names are resolved component by component as DOS would: an exact match
// first, else the entry that matches without regard to case. The batch
// program is written to a temporary file beside its target and renamed over
// it only when complete, so a failed run never leaves a damaged program.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ascii_text.h"
#include "platform/dos_path.h"
#include "platform/posix_errors.h"
#include "platform/posix_host.h"
#include "platform/posix_io.h"

namespace tolva {
namespace {

constexpr std::size_t kWriteBuffer = 64 * 1024;
constexpr std::string_view kTemporaryPrefix = ".tolva-";
constexpr std::string_view kTemporarySuffix = ".tmp";

std::string joined(const std::string& directory, std::string_view name) {
  if (directory.empty()) return std::string(name);
  std::string path = directory;
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

// The entry of directory that matches name without regard to case; the
// first in byte order when several do.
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

// Where a path leads on the host.
struct Resolved {
  FailureCode failure = FailureCode::kNone;
  std::string directory;  // host path of the containing directory ("" = here)
  std::string path;       // host path of the file, found or to be created
  bool exists = false;
  struct stat info {};
};

// Looks up one component in directory; fills path and info when found.
// Returns kNone when found, kFileNotFound when absent, or the failure.
FailureCode lookUp(const std::string& directory, std::string_view component, Resolved& out) {
  const std::string_view name = withoutTrailingDot(component);
  out.path = joined(directory, name);
  if (::stat(out.path.c_str(), &out.info) == 0) return FailureCode::kNone;
  const int err = errno;
  if (err == ENOTDIR) return FailureCode::kPathNotFound;
  if (err != ENOENT) return codeFromErrno(err, FileOp::kOpenForReading);
  if (name == "." || name == "..") return FailureCode::kFileNotFound;
  const auto match = findIgnoringCase(directory, name);
  if (!match) return FailureCode::kFileNotFound;
  out.path = joined(directory, *match);
  if (::stat(out.path.c_str(), &out.info) == 0) return FailureCode::kNone;
  return codeFromErrno(errno, FileOp::kOpenForReading);
}

Resolved resolve(std::string_view dosPath) {
  Resolved out;
  out.failure = checkDosPath(dosPath);
  if (out.failure != FailureCode::kNone) return out;
  const DosPathParts parts = splitDosPath(dosPath);
  out.directory = parts.fromRoot ? "/" : "";
  if (parts.components.empty()) {
    out.failure = FailureCode::kFileNotFound;
    return out;
  }
  for (std::size_t i = 0; i + 1 < parts.components.size(); ++i) {
    const FailureCode step = lookUp(out.directory, parts.components[i], out);
    if (step == FailureCode::kFileNotFound || (step == FailureCode::kNone && !S_ISDIR(out.info.st_mode))) {
      out.failure = FailureCode::kPathNotFound;
      return out;
    }
    if (step != FailureCode::kNone) {
      out.failure = step;
      return out;
    }
    out.directory = out.path;
  }
  const std::string_view last = parts.components.back();
  const FailureCode step = lookUp(out.directory, last, out);
  if (step == FailureCode::kNone) {
    out.exists = true;
  } else if (step == FailureCode::kFileNotFound) {
    out.path = joined(out.directory, withoutTrailingDot(last));
  } else {
    out.failure = step;
  }
  return out;
}

class PosixFileSystem final : public FileSystem {
 public:
  Opened<InputFile> openForReading(std::string_view dosPath) override;
  Opened<OutputFile> createForWriting(std::string_view dosPath) override;

  // Called by an input file when it closes.
  void forget(dev_t device, ino_t inode);

 private:
  // The files open for reading, by device and inode, so that creating one of
  // them is refused however its name is spelt.
  std::vector<std::pair<dev_t, ino_t>> openInputs_;
};

class PosixInputFile final : public InputFile {
 public:
  PosixInputFile(PosixFileSystem& owner, int fd, dev_t device, ino_t inode)
      : owner_(owner), fd_(fd), device_(device), inode_(inode) {}
  ~PosixInputFile() override {
    ::close(fd_);
    owner_.forget(device_, inode_);
  }
  PosixInputFile(const PosixInputFile&) = delete;
  PosixInputFile& operator=(const PosixInputFile&) = delete;

  ReadResult read(std::span<char> buffer) override {
    for (;;) {
      const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
      if (got >= 0) return {static_cast<std::size_t>(got), FailureCode::kNone};
      if (errno != EINTR) return {0, codeFromErrno(errno, FileOp::kRead)};
    }
  }

 private:
  PosixFileSystem& owner_;
  int fd_;
  dev_t device_;
  ino_t inode_;
};

class PosixOutputFile final : public OutputFile {
 public:
  PosixOutputFile(int fd, std::string temporary, std::string target)
      : fd_(fd), temporary_(std::move(temporary)), target_(std::move(target)) {
    buffer_.reserve(kWriteBuffer);
  }
  ~PosixOutputFile() override {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(temporary_.c_str());
  }
  PosixOutputFile(const PosixOutputFile&) = delete;
  PosixOutputFile& operator=(const PosixOutputFile&) = delete;

  FailureCode write(std::string_view bytes) override {
    if (buffer_.size() + bytes.size() > kWriteBuffer) {
      if (const FailureCode failure = flush(); failure != FailureCode::kNone) return failure;
    }
    if (bytes.size() >= kWriteBuffer) return writeOut(bytes);
    buffer_.append(bytes);
    return FailureCode::kNone;
  }

  FailureCode commit() override {
    if (const FailureCode failure = flush(); failure != FailureCode::kNone) return failure;
    if (::fsync(fd_) != 0 && errno != EINVAL) return codeFromErrno(errno, FileOp::kCommit);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) return codeFromErrno(errno, FileOp::kCommit);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
      return codeFromErrno(errno, FileOp::kCommit);
    }
    committed_ = true;
    return FailureCode::kNone;
  }

 private:
  FailureCode flush() {
    const FailureCode failure = writeOut(buffer_);
    buffer_.clear();
    return failure;
  }

  FailureCode writeOut(std::string_view bytes) {
    const int failed = writeAll(fd_, bytes);
    if (failed == 0) return FailureCode::kNone;
    return failed == kWroteNothing ? FailureCode::kDiskFull : codeFromErrno(failed, FileOp::kWrite);
  }

  int fd_;
  std::string temporary_;
  std::string target_;
  std::string buffer_;
  bool committed_ = false;
};

Opened<InputFile> PosixFileSystem::openForReading(std::string_view dosPath) {
  const Resolved where = resolve(dosPath);
  if (where.failure != FailureCode::kNone) return {nullptr, where.failure};
  if (!where.exists) return {nullptr, FailureCode::kFileNotFound};
  if (!S_ISREG(where.info.st_mode)) return {nullptr, FailureCode::kPathFileAccessError};
  // Non-blocking, so that a FIFO slipped in after the check cannot hang the run.
  const int fd = ::open(where.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return {nullptr, codeFromErrno(errno, FileOp::kOpenForReading)};
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return {nullptr, FailureCode::kPathFileAccessError};
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  openInputs_.emplace_back(info.st_dev, info.st_ino);
  return {std::make_unique<PosixInputFile>(*this, fd, info.st_dev, info.st_ino), FailureCode::kNone};
}

Opened<OutputFile> PosixFileSystem::createForWriting(std::string_view dosPath) {
  const Resolved where = resolve(dosPath);
  if (where.failure != FailureCode::kNone) {
    return {nullptr, where.failure == FailureCode::kFileNotFound ? FailureCode::kPathNotFound
                                                                  : where.failure};
  }
  mode_t mode = 0666;
  if (where.exists) {
    const auto identity = std::make_pair(where.info.st_dev, where.info.st_ino);
    if (std::find(openInputs_.begin(), openInputs_.end(), identity) != openInputs_.end()) {
      return {nullptr, FailureCode::kFileAlreadyOpen};
    }
    // A file with no write bit at all is read-only, as the DOS attribute is,
    // whoever runs the program.
    if (!S_ISREG(where.info.st_mode) || (where.info.st_mode & 0222) == 0) {
      return {nullptr, FailureCode::kPathFileAccessError};
    }
    // Renaming over a file needs only the directory's permission; a file
    // this user may not write is refused as writing it in place would be.
    if (::faccessat(AT_FDCWD, where.path.c_str(), W_OK, AT_EACCESS) != 0) {
      return {nullptr, codeFromErrno(errno, FileOp::kCreate)};
    }
    mode = where.info.st_mode & 07777;
  }
  const std::size_t slash = where.path.rfind('/');
  const std::string targetName = slash == std::string::npos ? where.path : where.path.substr(slash + 1);
  std::string temporary = joined(where.directory, std::string(kTemporaryPrefix) + targetName +
                                                      std::string(kTemporarySuffix));
  // A temporary file left by a run that was killed is replaced.
  ::unlink(temporary.c_str());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
  if (fd < 0) return {nullptr, codeFromErrno(errno, FileOp::kCreate)};
  if (where.exists) ::fchmod(fd, mode);
  return {std::make_unique<PosixOutputFile>(fd, std::move(temporary), where.path), FailureCode::kNone};
}

void PosixFileSystem::forget(dev_t device, ino_t inode) {
  const auto it = std::find(openInputs_.begin(), openInputs_.end(), std::make_pair(device, inode));
  if (it != openInputs_.end()) openInputs_.erase(it);
}

}  // namespace

std::unique_ptr<FileSystem> makePosixFileSystem() { return std::make_unique<PosixFileSystem>(); }

}  // namespace tolva
