// A temporary file named from the start carries the creating run's process
// id and start time, so no two runs ever share a name, and a later run can
// tell for certain that the run which left one is gone. Each temporary file
// is also locked (flock) by its run for as long as the run has it open: a
// file whose lock can be taken has no live writer, even one in another
// process id namespace.
//
// An unnamed temporary file gets a name only for the instant before the
// rename, and that name is one per target, the window name, given only by a
// run that holds the lock (flock) of the folder until the name is gone
// again: a window name found by a run that holds the folder's lock belongs
// to a run that was killed in that instant, and is removed. So a later run
// finds such a leftover by its name, without reading the folder, and the
// folder is read (for the named temporaries of runs that are gone) only by
// a run whose own temporary is named from the start, where killed runs
// leave theirs.
#include "platform/posix_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <sched.h>

#include "platform/ascii_text.h"
#include "platform/posix_errors.h"
#include "platform/posix_io.h"
#include "platform/posix_signals_held.h"

namespace tolva {
namespace {

constexpr std::string_view kPrefix = ".tolva-";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::string_view kWindowSuffix = ".new.tmp";
// Tries at the folder's lock while another run holds it for its own rename,
// an instant; beyond them (that run is stopped) the unique name is taken.
constexpr int kFolderLockTries = 200;
constexpr int kFolderLockSpins = 20;  // of them, tried again at once; the rest after a pause
constexpr long kFolderLockPauseNs = 100'000;
// The target's name is cut to this in a temporary name, so that the latter
// stays within the host's limit for a long target name.
constexpr std::size_t kTargetInName = 64;
// Names tried before giving up; a clash needs a live file of this very run.
constexpr unsigned kSerialsTried = 64;

std::string_view nameInTemporary(std::string_view targetName) {
  return targetName.substr(0, kTargetInName);
}

// The run that made a temporary file, read back from its name.
struct Maker {
  long pid = 0;
  unsigned long long startTime = 0;
};

template <class Number>
bool parseNumber(std::string_view text, Number& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// The maker of a temporary file for targetName, or false when name is not one.
bool makerOf(std::string_view name, std::string_view targetName, Maker& maker) {
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
  name.remove_prefix(kPrefix.size());
  name.remove_suffix(kSuffix.size());
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  if (!equalIgnoringCase(name.substr(0, dot), nameInTemporary(targetName))) return false;
  const std::string_view run = name.substr(dot + 1);  // pid-start-serial
  const std::size_t first = run.find('-');
  const std::size_t second = run.find('-', first == std::string_view::npos ? first : first + 1);
  if (first == std::string_view::npos || second == std::string_view::npos) return false;
  unsigned serial = 0;
  return parseNumber(run.substr(0, first), maker.pid) && maker.pid > 0 &&
         parseNumber(run.substr(first + 1, second - first - 1), maker.startTime) &&
         parseNumber(run.substr(second + 1), serial);
}

// True only when the maker's run certainly no longer exists: no process has
// its id, or the process of that id started at another time.
bool makerIsGone(const Maker& maker) {
  if (::kill(static_cast<pid_t>(maker.pid), 0) != 0 && errno == ESRCH) return true;
  if (maker.startTime == 0) return false;
  const unsigned long long now = processStartTime(maker.pid);
  return now != 0 && now != maker.startTime;
}

// Removes name when nothing holds its lock and it is still the file checked.
bool removeIfUnlocked(int directoryFd, const char* name) {
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = ::openat(directoryFd, name, O_RDONLY | flags);
  if (fd < 0) fd = ::openat(directoryFd, name, O_WRONLY | flags);
  if (fd < 0) return false;
  bool removed = false;
  struct stat opened {}, named {};
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      ::fstatat(directoryFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
      named.st_ino == opened.st_ino) {
    removed = ::unlinkat(directoryFd, name, 0) == 0;
  }
  ::close(fd);
  return removed;
}

std::string procFdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Takes the lock of the folder open as directoryFd, waiting the instant that
// another run holds it for; false when it cannot be had.
bool lockFolder(int directoryFd) {
  for (int tries = 0; tries < kFolderLockTries; ++tries) {
    if (::flock(directoryFd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    if (tries < kFolderLockSpins) {
      ::sched_yield();
    } else {
      const timespec pause{0, kFolderLockPauseNs};
      ::nanosleep(&pause, nullptr);
    }
  }
  return false;
}

// Removes the window name left by a run killed in its instant; the caller
// holds the folder's lock, so no live run has that name. False when it is
// not a regular file left so (another program's), which stays.
bool removeLeftWindowName(int directoryFd, const char* name) {
  struct stat info {};
  if (::fstatat(directoryFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) return false;
  return ::unlinkat(directoryFd, name, 0) == 0;
}

// What the symbolic link at path says, or nothing when it cannot be read.
std::optional<std::string> linkText(const std::string& path, off_t sizeSeen) {
  std::string text(static_cast<std::size_t>(sizeSeen > 0 ? sizeSeen : 255) + 1, '\0');
  for (;;) {
    const ssize_t got = ::readlink(path.c_str(), text.data(), text.size());
    if (got < 0) return std::nullopt;
    if (static_cast<std::size_t>(got) < text.size()) {
      text.resize(static_cast<std::size_t>(got));
      return text;
    }
    text.resize(text.size() * 2);  // the link grew since it was looked at
  }
}

}  // namespace

FailureCode followLinks(std::string& directory, std::string& name) {
  for (int links = 0;; ++links) {
    const std::string path = joined(directory, name);
    struct stat info {};
    // Whatever stops the lookup (no such file, a folder of the path missing)
    // is met again, and reported, when the replacement opens the folder.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return FailureCode::kNone;
    if (links == kMostLinksFollowed) return codeFromErrno(ELOOP, FileOp::kCreate);
    std::optional<std::string> leadsTo = linkText(path, info.st_size);
    if (!leadsTo || leadsTo->empty()) return codeFromErrno(leadsTo ? ENOENT : errno, FileOp::kCreate);
    if (leadsTo->front() != '/') leadsTo = joined(directory, *leadsTo);
    const std::size_t slash = leadsTo->rfind('/');
    name = leadsTo->substr(slash + 1);
    directory = slash == 0 ? "/" : leadsTo->substr(0, slash);
    if (name.empty() || name == "." || name == "..") return FailureCode::kPathFileAccessError;
  }
}

FailureCode mayReplace(const std::string& path, const struct stat& info) {
  if (!S_ISREG(info.st_mode) || (info.st_mode & 0222) == 0) return FailureCode::kPathFileAccessError;
  // Renaming over a file needs only the directory's permission; a file this
  // user may not write is refused as writing it in place would be.
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return codeFromErrno(errno, FileOp::kCreate);
  return FailureCode::kNone;
}

std::string windowNameFor(std::string_view targetName) {
  std::string name(kPrefix);
  name += nameInTemporary(targetName);
  name += kWindowSuffix;
  return name;
}

std::string temporaryNameFor(std::string_view targetName, long pid, unsigned long long startTime,
                             unsigned serial) {
  std::string name(kPrefix);
  name += nameInTemporary(targetName);
  name += '.';
  name += std::to_string(pid) + '-' + std::to_string(startTime) + '-' + std::to_string(serial);
  name += kSuffix;
  return name;
}

unsigned long long processStartTime(long pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char buffer[1024];
  const ssize_t got = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  if (got <= 0) return 0;
  // The command name in parentheses may hold blanks and parentheses; the
  // fields after its last ")" are plain: state is the 3rd, start time the 22nd.
  std::string_view stat(buffer, static_cast<std::size_t>(got));
  const std::size_t close = stat.rfind(')');
  if (close == std::string_view::npos) return 0;
  stat.remove_prefix(close + 1);
  for (int field = 3; field <= 22; ++field) {
    const std::size_t start = stat.find_first_not_of(' ');
    if (start == std::string_view::npos) return 0;
    stat.remove_prefix(start);
    const std::size_t end = std::min(stat.find(' '), stat.size());
    if (field == 22) {
      unsigned long long value = 0;
      return parseNumber(stat.substr(0, end), value) ? value : 0;
    }
    stat.remove_prefix(end);
  }
  return 0;
}

int removeStaleTemporaries(int directoryFd, std::string_view targetName) {
  const int listFd = ::openat(directoryFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return 0;
  DIR* dir = ::fdopendir(listFd);
  if (dir == nullptr) {
    ::close(listFd);
    return 0;
  }
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    Maker maker;
    if (!makerOf(entry->d_name, targetName, maker) || !makerIsGone(maker)) continue;
    if (removeIfUnlocked(directoryFd, entry->d_name)) ++removed;
  }
  ::closedir(dir);
  return removed;
}

ReplacementFile::~ReplacementFile() { abandon(); }

FailureCode ReplacementFile::start(const std::string& directory, const std::string& targetName,
                                   std::optional<mode_t> keptMode, Temporary temporary) {
  std::string folder = directory;
  target_ = targetName;
  if (const FailureCode failure = followLinks(folder, target_); failure != FailureCode::kNone) return failure;
  // Opened for reading rather than as a bare path: the same descriptor serves
  // every *at call and the fsync of the directory at commit. A directory this
  // user may write but not read (a drop box) can only be opened as a bare
  // path: the replacement still works there, but the directory cannot be
  // written out, so its durability is the file system's own.
  const char* const path = folder.empty() ? "." : folder.c_str();
  directoryFd_ = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  directoryCanSync_ = directoryFd_ >= 0;
  if (directoryFd_ < 0 && errno == EACCES) directoryFd_ = ::open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (directoryFd_ < 0) return codeFromErrno(errno, FileOp::kCreate);
  const mode_t mode = keptMode.value_or(0666);
  FailureCode failure = FailureCode::kNone;
  if (temporary == Temporary::kUnnamedWhereAllowed) {
    fd_ = ::openat(directoryFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    const int err = errno;
    // Linking it in later goes through /proc; without /proc it gets a name now.
    if (fd_ >= 0 && ::access(procFdPath(fd_).c_str(), F_OK) != 0) {
      ::close(fd_);
      fd_ = -1;
    } else if (fd_ < 0 && err != EOPNOTSUPP && err != EISDIR && err != EINVAL) {
      failure = codeFromErrno(err, FileOp::kCreate);
    }
  }
  if (fd_ < 0 && failure == FailureCode::kNone) {
    // Named from the start, as killed runs' files are here too.
    removeStaleTemporaries(directoryFd_, target_);
    failure = startNamed();
  }
  if (failure != FailureCode::kNone) {
    abandon();
    return failure;
  }
  ::flock(fd_, LOCK_EX | LOCK_NB);
  if (keptMode) ::fchmod(fd_, *keptMode);
  return FailureCode::kNone;
}

void ReplacementFile::learnRun() {
  if (pid_ != 0) return;
  pid_ = ::getpid();
  startTime_ = processStartTime(pid_);
}

FailureCode ReplacementFile::startNamed() {
  learnRun();
  for (unsigned serial = 0; serial < kSerialsTried; ++serial) {
    std::string name = temporaryNameFor(target_, pid_, startTime_, serial);
    fd_ = ::openat(directoryFd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd_ >= 0) {
      named_ = std::move(name);
      return FailureCode::kNone;
    }
    if (errno != EEXIST) return codeFromErrno(errno, FileOp::kCreate);
  }
  return codeFromErrno(EEXIST, FileOp::kCreate);
}

FailureCode ReplacementFile::write(std::string_view bytes) {
  const int failed = writeAll(fd_, bytes);
  if (failed == 0) return FailureCode::kNone;
  return failed == kWroteNothing ? FailureCode::kDiskFull : codeFromErrno(failed, FileOp::kWrite);
}

FailureCode ReplacementFile::linkUnnamed() {
  const std::string source = procFdPath(fd_);
  if (directoryCanSync_ && lockFolder(directoryFd_)) {
    folderLocked_ = true;
    std::string name = windowNameFor(target_);
    for (int tries = 0; tries < 2; ++tries) {
      if (::linkat(AT_FDCWD, source.c_str(), directoryFd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        named_ = std::move(name);
        return FailureCode::kNone;
      }
      if (errno != EEXIST || !removeLeftWindowName(directoryFd_, name.c_str())) break;
    }
    unlockFolder();
  }
  // The folder's lock cannot be had, or its window name is another
  // program's: a name of this run's own.
  learnRun();
  for (unsigned serial = 0; serial < kSerialsTried; ++serial) {
    std::string name = temporaryNameFor(target_, pid_, startTime_, serial);
    if (::linkat(AT_FDCWD, source.c_str(), directoryFd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      named_ = std::move(name);
      return FailureCode::kNone;
    }
    if (errno != EEXIST) return codeFromErrno(errno, FileOp::kCommit);
  }
  return codeFromErrno(EEXIST, FileOp::kCommit);
}

FailureCode ReplacementFile::commit() {
  if (fd_ < 0) return FailureCode::kBadFileNameOrNumber;
  FailureCode failure = FailureCode::kNone;
  if (::fsync(fd_) != 0 && errno != EINVAL) failure = codeFromErrno(errno, FileOp::kCommit);
  {
    // Every signal that can be held is held while the temporary file has a
    // name of its own, so that only SIGKILL or a power cut can leave it behind.
    const SignalsHeld held(everySignal());
    if (failure == FailureCode::kNone && named_.empty()) failure = linkUnnamed();
    if (failure == FailureCode::kNone &&
        ::renameat(directoryFd_, named_.c_str(), directoryFd_, target_.c_str()) != 0) {
      failure = codeFromErrno(errno, FileOp::kCommit);
    }
    if (failure == FailureCode::kNone) {
      named_.clear();  // it is the target's name now
      unlockFolder();
    } else {
      abandon();  // removes this run's name while signals (and the folder's lock) are still held
    }
  }
  // The rename is durable only once the directory is written out. The new
  // file is in place whatever this gives, but a run reports success only
  // when its program would survive a power cut. EINVAL: the file system
  // cannot sync (as for the file above).
  if (failure == FailureCode::kNone && directoryCanSync_ && syncDirectory_(directoryFd_) != 0 &&
      errno != EINVAL) {
    failure = codeFromErrno(errno, FileOp::kCommit);
  }
  abandon();
  return failure;
}

void ReplacementFile::unlockFolder() {
  if (folderLocked_) ::flock(directoryFd_, LOCK_UN);
  folderLocked_ = false;
}

void ReplacementFile::abandon() {
  if (!named_.empty()) ::unlinkat(directoryFd_, named_.c_str(), 0);
  named_.clear();
  unlockFolder();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (directoryFd_ >= 0) ::close(directoryFd_);
  directoryFd_ = -1;
}

}  // namespace tolva
