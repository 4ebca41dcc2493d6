// Names are resolved component by component as DOS would: an exact match
// first, else the entry that matches without regard to case. The batch
// program is written through a ReplacementFile, so that the program in place
// is always one whole output of a run that succeeded, however many runs
// write it at once.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ascii_text.h"
#include "platform/buffered_output_file.h"
#include "platform/dos_path.h"
#include "platform/posix_errors.h"
#include "platform/posix_host.h"
#include "platform/posix_io.h"
#include "platform/posix_replacement.h"

namespace tolva {
namespace {


// Where a path leads on the host.
struct Resolved {
  FailureCode failure = FailureCode::kNone;
  std::string directory;  // host path of the containing directory ("" = here)
  std::string path;       // host path of the file, found or to be created
  bool exists = false;
  struct stat info {};
};

// Looks up one component in directory; fills path and info when found.
// Returns kNone when found, kFileNotFound when absent, or the failure; op
// tells a folder of the path from the file itself.
// The folder is read only when the exact name is not there, and, with
// keepNames (in a run), once: names holds what was read, unless a name found
// in it has gone since.
FailureCode lookUp(const std::string& directory, std::string_view component, FileOp op, Resolved& out,
                   FolderNames& names, bool keepNames) {
  const std::string_view name = withoutTrailingDot(component);
  out.path = joined(directory, name);
  if (::stat(out.path.c_str(), &out.info) == 0) return FailureCode::kNone;
  const int err = errno;
  if (err == ENOTDIR) return FailureCode::kPathNotFound;
  if (err != ENOENT) return codeFromErrno(err, op);
  if (name == "." || name == "..") return FailureCode::kFileNotFound;
  for (int reads = 0; reads < 2; ++reads) {
    const auto match = names.findIgnoringCase(directory, name);
    if (!keepNames) names.forget(directory);
    if (!match) return FailureCode::kFileNotFound;
    out.path = joined(directory, *match);
    if (::stat(out.path.c_str(), &out.info) == 0) return FailureCode::kNone;
    if (errno != ENOENT || reads == 1) break;
    names.forget(directory);  // read before it was renamed or removed, perhaps
  }
  return codeFromErrno(errno, op);
}

// A relative path is looked up from base ("" = here).
Resolved resolve(std::string_view dosPath, const std::string& base, FolderNames& names, bool keepNames) {
  Resolved out;
  out.failure = checkDosPath(dosPath);
  if (out.failure != FailureCode::kNone) return out;
  const DosPathParts parts = splitDosPath(dosPath);
  if (parts.fromRoot) {
    out.directory.push_back('/');  // a path from the root is looked up from /
  } else {
    out.directory = base;
  }
  if (parts.components.empty()) {
    out.failure = FailureCode::kFileNotFound;
    return out;
  }
  for (std::size_t i = 0; i + 1 < parts.components.size(); ++i) {
    const FailureCode step = lookUp(out.directory, parts.components[i], FileOp::kFindFolder, out, names, keepNames);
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
  const FailureCode step = lookUp(out.directory, last, FileOp::kOpenForReading, out, names, keepNames);
  // Not found, path is still where the file would be: the name as given,
  // or the entry whose name matches without regard to case but leads to no
  // file (a symbolic link to a file not made yet, which creating it makes).
  if (step == FailureCode::kNone) {
    out.exists = true;
  } else if (step != FailureCode::kFileNotFound) {
    out.failure = step;
  }
  return out;
}

class PosixFileSystem final : public FileSystem {
 public:
  explicit PosixFileSystem(std::string base = {}) : base_(std::move(base)) {}
  Opened<InputFile> openForReading(std::string_view dosPath) override;
  Opened<OutputFile> createForWriting(std::string_view dosPath) override;
  std::optional<FileIdentity> identify(std::string_view dosPath) override;
  std::unique_ptr<FileSystem> fromFolder(const std::string& hostFolder) override {
    return std::make_unique<PosixFileSystem>(hostFolder.empty() ? std::string(".") : hostFolder);
  }

  // Called by an input file when it closes.
  void forget(dev_t device, ino_t inode);

  void runStarts() override { inRun_ = true; }
  void runEnds() override {
    inRun_ = false;
    names_ = {};
  }

 private:
  std::string base_;  // where relative paths start; "" is the current folder
  FolderNames names_;  // in a run, the folders read for names matched without regard to case
  bool inRun_ = false;
  // The files open for reading, by device and inode, so that creating one of
  // them is refused however its name is spelt.
  std::vector<std::pair<dev_t, ino_t>> openInputs_;
};

// An input that the file system forgets when it is closed.
class PosixInputFile final : public PosixFdInputFile {
 public:
  PosixInputFile(PosixFileSystem& owner, int fd, const struct stat& info)
      : PosixFdInputFile(fd, info), owner_(owner), device_(info.st_dev), inode_(info.st_ino) {}
  ~PosixInputFile() override { owner_.forget(device_, inode_); }

 private:
  PosixFileSystem& owner_;
  dev_t device_;
  ino_t inode_;
};

Opened<InputFile> PosixFileSystem::openForReading(std::string_view dosPath) {
  const Resolved where = resolve(dosPath, base_, names_, inRun_);
  if (where.failure != FailureCode::kNone) return {nullptr, where.failure};
  if (!where.exists) return {nullptr, FailureCode::kFileNotFound};
  if (!S_ISREG(where.info.st_mode)) return {nullptr, FailureCode::kPathFileAccessError};
  // Opened as a regular file only, so that a FIFO slipped in after the check cannot hang the run.
  const OpenedFd opened = openRegularFile(where.path);
  if (opened.failure != FailureCode::kNone) return {nullptr, opened.failure};
  const struct stat& info = opened.info;
  // Made before it is noted as open, so that running out of memory on the
  // way leaves neither the descriptor nor the note behind.
  std::unique_ptr<InputFile> file;
  try {
    file = std::make_unique<PosixInputFile>(*this, opened.fd, info);
  } catch (...) {
    ::close(opened.fd);
    throw;
  }
  openInputs_.emplace_back(info.st_dev, info.st_ino);
  return {std::move(file), FailureCode::kNone};
}

Opened<OutputFile> PosixFileSystem::createForWriting(std::string_view dosPath) {
  const Resolved where = resolve(dosPath, base_, names_, inRun_);
  if (where.failure != FailureCode::kNone) {
    return {nullptr, where.failure == FailureCode::kFileNotFound ? FailureCode::kPathNotFound
                                                                  : where.failure};
  }
  std::optional<mode_t> keptMode;
  if (where.exists) {
    const auto identity = std::make_pair(where.info.st_dev, where.info.st_ino);
    if (std::find(openInputs_.begin(), openInputs_.end(), identity) != openInputs_.end()) {
      return {nullptr, FailureCode::kFileAlreadyOpen};
    }
    if (const FailureCode refused = mayReplace(where.path, where.info); refused != FailureCode::kNone) {
      return {nullptr, refused};
    }
    keptMode = where.info.st_mode & 07777;
  }
  const std::size_t slash = where.path.rfind('/');
  const std::string targetName = slash == std::string::npos ? where.path : where.path.substr(slash + 1);
  auto replacement = std::make_unique<ReplacementFile>();
  const FailureCode failure = replacement->start(where.directory, targetName, keptMode);
  if (failure != FailureCode::kNone) return {nullptr, failure};
  return {std::make_unique<BufferedOutputFile<ReplacementFile>>(std::move(replacement)), FailureCode::kNone};
}

std::optional<FileIdentity> PosixFileSystem::identify(std::string_view dosPath) {
  const Resolved where = resolve(dosPath, base_, names_, inRun_);
  if (where.failure != FailureCode::kNone || !where.exists) return std::nullopt;
  return identityOf(where.info);
}

void PosixFileSystem::forget(dev_t device, ino_t inode) {
  const auto it = std::find(openInputs_.begin(), openInputs_.end(), std::make_pair(device, inode));
  if (it != openInputs_.end()) openInputs_.erase(it);
}

}  // namespace

std::unique_ptr<FileSystem> makePosixFileSystem() { return std::make_unique<PosixFileSystem>(); }

}  // namespace tolva
