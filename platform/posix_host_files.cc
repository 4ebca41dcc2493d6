// HostFiles on a POSIX host. A page is written through the same
// replacement as the batch program.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/buffered_output_file.h"
#include "platform/posix_errors.h"
#include "platform/posix_host.h"
#include "platform/posix_io.h"
#include "platform/posix_replacement.h"

namespace tolva {
namespace {

// Works on files by host path directly through POSIX calls and keeps no state between them, so
// every call sees the disk as it is at that moment. Reading goes through openForReading, which
// takes regular files only; readStart is built on it. Writing goes through createForWriting, whose
// output still has to be committed, and writeWhole does the whole sequence. Those calls report
// failure codes, while the lookups have none to give and answer a failure with an empty result or
// kNothing.
class PosixHostFiles final : public HostFiles {
 public:
  HostFileRead readStart(const std::string& path, std::size_t limit) override;
  Opened<InputFile> openForReading(const std::string& path) override;
  FailureCode writeWhole(const std::string& path, std::string_view bytes) override;
  Opened<OutputFile> createForWriting(const std::string& path) override;
  std::optional<FileIdentity> identify(const std::string& path) override;
  std::optional<FileVersion> versionOf(const std::string& path) override;
  HostEntry locate(const std::string& path) override;
  HostEntry findEntry(const std::string& folder, std::string_view name) override;
  std::vector<std::string> folderNames(const std::string& folder) override;
};

// stat follows symbolic links, so a link has the kind of what it leads to. Any failure counts as
// kNothing, be it a dangling link or a folder that may not be searched.
HostEntry::Kind kindOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return HostEntry::Kind::kNothing;
  if (S_ISREG(info.st_mode)) return HostEntry::Kind::kFile;
  if (S_ISDIR(info.st_mode)) return HostEntry::Kind::kFolder;
  return HostEntry::Kind::kOther;
}

HostFileRead PosixHostFiles::readStart(const std::string& path, std::size_t limit) {
  const Opened<InputFile> input = openForReading(path);
  if (input.failure != FailureCode::kNone) return {{}, 0, input.failure};
  return readStartOf(*input.file, limit);
}

Opened<InputFile> PosixHostFiles::openForReading(const std::string& path) {
  // What the name leads to, before it is opened: a device may act when it
  // is opened, and a socket, or /dev/tty without a terminal, cannot be.
  struct stat info {};
  // A missing file gives kFileNotFound, but a path that runs through a plain file (ENOTDIR) gives
  // kPathNotFound.
  if (::stat(path.c_str(), &info) != 0) return {nullptr, codeFromErrno(errno, FileOp::kOpenForReading)};
  if (!S_ISREG(info.st_mode)) return {nullptr, FailureCode::kPathFileAccessError};
  // Checked again once open, in case the name was changed meanwhile.
  const OpenedFd opened = openRegularFile(path);
  if (opened.failure != FailureCode::kNone) return {nullptr, opened.failure};
  // Until the input file exists nothing owns the descriptor, so an exception while making it must
  // close the descriptor here or it would leak.
  try {
    return {std::make_unique<PosixFdInputFile>(opened.fd, opened.info), FailureCode::kNone};
  } catch (...) {
    ::close(opened.fd);
    throw;
  }
}

FailureCode PosixHostFiles::writeWhole(const std::string& path, std::string_view bytes) {
  Opened<OutputFile> output = createForWriting(path);
  if (output.failure != FailureCode::kNone) return output.failure;
  // A failed write returns before the commit, so partial bytes are never committed.
  if (const FailureCode failure = output.file->write(bytes); failure != FailureCode::kNone) return failure;
  return output.file->commit();
}

Opened<OutputFile> PosixHostFiles::createForWriting(const std::string& path) {
  // Through a symbolic link stat sees the file it leads to, the one the
  // replacement puts in place.
  std::optional<mode_t> keptMode;
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (const FailureCode refused = mayReplace(path, info); refused != FailureCode::kNone) return {nullptr, refused};
    // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100644
    // becomes 0644. For a new file keptMode stays empty.
    keptMode = info.st_mode & 07777;
  } else if (errno != ENOENT) {
    // Only ENOENT goes on, as a file still to be made; a missing folder also gives ENOENT and is
    // left for start to meet.
    return {nullptr, codeFromErrno(errno, FileOp::kCreate)};
  }
  const std::size_t slash = path.rfind('/');
  // "menu.btm" gives "", the current folder; "out/menu.btm" gives "out". "/menu.btm" needs its own
  // case, since the empty text before its slash would mean the current folder instead of the root.
  const std::string directory = slash == std::string::npos ? "" : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Reached with an empty path, or with one such as "out/" when out does not exist.
  if (name.empty()) return {nullptr, FailureCode::kPathNotFound};
  auto replacement = std::make_unique<ReplacementFile>();
  if (const FailureCode failure = replacement->start(directory, name, keptMode); failure != FailureCode::kNone) {
    return {nullptr, failure};
  }
  return {std::make_unique<BufferedOutputFile<ReplacementFile>>(std::move(replacement)), FailureCode::kNone};
}

std::optional<FileIdentity> PosixHostFiles::identify(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return identityOf(info);
}

std::optional<FileVersion> PosixHostFiles::versionOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  // Qualified because the member of the same name hides the namespace's function here.
  return tolva::versionOf(info);
}

HostEntry PosixHostFiles::locate(const std::string& path) {
  // Given a null buffer, realpath allocates its result, which must be released with free once
  // entry has been built from it. It fails when any part of the path is missing.
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return {};
  HostEntry entry{kindOf(real), real};
  std::free(real);
  return entry;
}

HostEntry PosixHostFiles::findEntry(const std::string& folder, std::string_view name) {
  // The name must be a single component; with a slash in it the lookup would reach beyond the
  // entries of this folder.
  if (name.empty() || name.find('/') != std::string_view::npos) return {};
  std::string path = joined(folder, name);
  HostEntry::Kind kind = kindOf(path);
  // An exact match wins, and the folder is searched without regard to case only when there is
  // none: "MENU.BTM" finds "menu.btm" only if "MENU.BTM" itself leads nowhere.
  if (kind == HostEntry::Kind::kNothing) {
    const std::optional<std::string> match = findIgnoringCase(folder, name);
    if (!match) return {};
    path = joined(folder, *match);
    kind = kindOf(path);
  }
  // Still possible after a match, when the entry is a dangling link or has gone since the folder
  // was read.
  if (kind == HostEntry::Kind::kNothing) return {};
  return {kind, path};
}

std::vector<std::string> PosixHostFiles::folderNames(const std::string& folder) {
  std::vector<std::string> names;
  // A folder that cannot be opened gives the same empty list as one with no entries.
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    // The view points into readdir's own entry, which the next call may overwrite, so the name is
    // copied into the list. Names stay in the order readdir gives them, unsorted.
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  return names;
}

}  // namespace

std::unique_ptr<HostFiles> makePosixHostFiles() { return std::make_unique<PosixHostFiles>(); }

}  // namespace tolva
