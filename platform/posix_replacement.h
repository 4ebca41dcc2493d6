// Replacing a file on a POSIX host in one step, safe under any number of runs
// that replace the same file at the same time. Shared by the batch program's
// output and the preview's page; nothing outside the POSIX files uses it.
//
// Each replacement writes a temporary file of its own beside the target: an
// unnamed file (O_TMPFILE) where the file system takes one, else a name that
// carries the run's process id and start time, created exclusively. commit()
// gives the unnamed file a name for the instant before it renames it over
// the target (the target's window name, under the folder's lock, or where
// that lock cannot be had a unique name), so the target is always one whole
// file, and writes the directory out to the disk, so the new name survives a
// power cut once commit() has succeeded. A replacement that is abandoned
// removes only what it created. A run killed outright can leave a named
// temporary file behind (the unnamed one vanishes with the run): the next
// replacement of the same target that takes the window name removes a window
// name left so, and one whose temporary is named from the start removes the
// named files whose run provably no longer exists.
//
// A target that is a symbolic link stays one: the file it leads to is the
// one replaced, in that file's own folder, as an editor that saves in place
// would; a link that leads to no file creates the file it names.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/failure_code.h"

namespace tolva {

class ReplacementFile {
 public:
  // Whether the temporary file may be an unnamed one (tests force names).
  enum class Temporary { kUnnamedWhereAllowed, kNamedOnly };

  // How the directory is written out to the disk after the rename: fsync,
  // or a stand-in that tests give to make it fail. It returns 0 or -1 with
  // errno set, as fsync does.
  using DirectorySync = int (*)(int directoryFd);

  explicit ReplacementFile(DirectorySync syncDirectory = ::fsync) : syncDirectory_(syncDirectory) {}
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Starts the replacement of targetName in directory (a host path; "" is
  // the working directory), or of the file it leads to when it is a symbolic
  // link (see followLinks). The new file gets keptMode's permission bits
  // when given (those of the file it replaces, as stat sees it through a
  // link), else the usual ones of a new file.
  FailureCode start(const std::string& directory, const std::string& targetName,
                    std::optional<mode_t> keptMode,
                    Temporary temporary = Temporary::kUnnamedWhereAllowed);
  // Writes all of bytes, through short writes and interruptions.
  FailureCode write(std::string_view bytes);
  // Makes the file durable and puts it in place of the target in one step,
  // then makes the directory durable so that the new name is too. Succeeds
  // only when this file is what was put there and is on the disk. After a
  // failure before the rename the target is as it was and the temporary file
  // is gone; when only the directory's write-out fails, the new file is in
  // place but may not survive a power cut, and that is reported as a failure.
  FailureCode commit();

  // Whether the temporary file has no name (for tests).
  bool unnamed() const { return named_.empty() && fd_ >= 0; }
  // The temporary file's name in its directory, empty while it has none.
  const std::string& temporaryName() const { return named_; }

 private:
  // Notes this run's process id and start time, for the names that carry them.
  void learnRun();
  FailureCode startNamed();
  FailureCode linkUnnamed();
  void unlockFolder();
  void abandon();

  DirectorySync syncDirectory_;
  int directoryFd_ = -1;
  bool directoryCanSync_ = false;  // directoryFd_ is open for reading, as an fsync of it needs
  bool folderLocked_ = false;      // this replacement holds the folder's lock (flock)
  int fd_ = -1;
  std::string target_;
  long pid_ = 0;                      // this run, as its temporary names show it (0: not yet asked)
  unsigned long long startTime_ = 0;
  std::string named_;  // the name this replacement created, to remove if abandoned
};

// The most symbolic links followed from a target, as the host's own lookup
// follows them.
inline constexpr int kMostLinksFollowed = 40;

// Turns directory and name into the file a replacement of them puts in
// place: unchanged when name is no symbolic link (or not there), else the
// file at the end of its links, each relative link read from the folder of
// the link that holds it. That file need not exist. A loop of links, or a
// link that names a folder by "." or "..", is refused as "Path/File access
// error".
FailureCode followLinks(std::string& directory, std::string& name);

// Whether the existing file at path, described by info, may be replaced:
// refused when it is no regular file, when it has no write permission bit at
// all (read-only, as the DOS attribute is, whoever runs the program), or
// when this user may not write it. kNone when it may.
FailureCode mayReplace(const std::string& path, const struct stat& info);

// The name an unnamed temporary file takes for the instant before it is
// renamed over target, while its run holds the folder's lock.
std::string windowNameFor(std::string_view targetName);

// The name a temporary file of this run takes for target; serial tells the
// names of one run apart. Stale files are recognised by it.
std::string temporaryNameFor(std::string_view targetName, long pid, unsigned long long startTime,
                             unsigned serial);

// Removes the temporary files for targetName in the directory open as
// directoryFd whose run no longer exists: no process has their id, or the
// process of that id started at another time, and nothing holds their lock.
// Returns how many it removed.
int removeStaleTemporaries(int directoryFd, std::string_view targetName);

// The start time of process pid, in clock ticks after boot; 0 when unknown.
unsigned long long processStartTime(long pid);

}  // namespace tolva
