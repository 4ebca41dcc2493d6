// The file operations a run needs, behind an interface that tests replace
// with an in-memory fake. Paths are DOS paths as the program holds them:
// "\" and "/" both separate components, names resolve without regard to the
// case of A-Z, and every refusal comes back as a failure code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/failure_code.h"

namespace tolva {

// Bytes read by one call, or the failure that stopped it.
struct ReadResult {
  std::size_t count = 0;  // 0 with no failure: the physical end of the file
  FailureCode failure = FailureCode::kNone;
};

// What a host knows of a file's contents without reading them: its size and
// the marks the host changes whenever the file is written or replaced (on
// POSIX the device, the inode and the times of the last modification and
// status change; a host with fewer marks leaves the rest 0). Two versions of
// an open file that compare equal mean its contents did not change between
// them, as far as the host can tell.
struct FileVersion {
  std::uint64_t size = 0;
  std::array<std::uint64_t, 4> marks{};
  bool operator==(const FileVersion&) const = default;
};

struct VersionResult {
  FileVersion version;
  FailureCode failure = FailureCode::kNone;
};

// What tells one file from another however it is named: equal identities
// are the same file. What the numbers are is the host's affair (a device and
// an inode, a volume and a file index, a name on an in-memory disk).
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;

  bool operator==(const FileIdentity&) const = default;
};

// A file open for reading, read forward; parts of it can also be read again
// by position. Destroying it closes it.
class InputFile {
 public:
  virtual ~InputFile() = default;
  // Reads up to buffer.size() bytes; one call is at most one system call.
  virtual ReadResult read(std::span<char> buffer) = 0;
  // Reads up to buffer.size() bytes from byte `offset` of this same open file
  // (not a file found again by name), leaving where read() goes on untouched
  // (a host whose positioned read also moves the file's position keeps the
  // forward position itself). It may hand over fewer bytes than asked; 0
  // with no failure means offset is at or past the end. At most one system
  // call.
  virtual ReadResult readAt(std::uint64_t offset, std::span<char> buffer) = 0;
  // The version of this open file now.
  virtual VersionResult version() = 0;
  // Which file this is: what FileSystem::identify gives for a name that
  // leads to it, whatever has since been renamed over that name.
  virtual FileIdentity identity() const = 0;
};

// A batch program being written, as a file that will replace its target in
// one step. What every host must keep, however many outputs of one target
// are written at once (by this process or by others):
// - each OutputFile writes to a temporary file of its own, which no other
//   output shares, reuses or removes;
// - the target is at every moment either the file it was or the whole of
//   one committed output: a reader never sees a part of one;
// - commit() succeeds only when this output itself was put in place (a
//   later output may replace it in turn) and is durable: its bytes and its
//   name in the directory are on the disk, so that a power cut after a
//   success cannot bring the old file back;
// - when the output is in place but making its name durable fails, commit()
//   reports that failure (as a failed write out would be: "Device I/O
//   error" or "Disk full"); the target then holds the new output, which a
//   power cut may undo;
// - destroying an output uncommitted, or a failed commit(), leaves the
//   target as it was and removes only what this output created;
// - a run that is killed leaves nothing behind where the host can manage
//   it; where it must leave a temporary file, that file names the run that
//   made it, and only a later output that can prove the run gone removes it.
// "File exists" met while naming a temporary file is never a failure: the
// next name is tried.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // Appends bytes; they may be buffered until commit().
  virtual FailureCode write(std::string_view bytes) = 0;
  // Writes out what is buffered, makes the file durable, closes it, puts it
  // in place of the target and makes that durable. After a failure the
  // target is unchanged, except when only the last step failed (above).
  virtual FailureCode commit() = 0;
};

template <class File>
struct Opened {
  std::unique_ptr<File> file;  // null when failure is set
  FailureCode failure = FailureCode::kNone;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens an existing regular file for reading.
  virtual Opened<InputFile> openForReading(std::string_view dosPath) = 0;
  // Starts a new file that will replace the one of that name, if any (the
  // one whose name matches without regard to case), keeping its permission
  // bits. Refused with kFileAlreadyOpen when the path names a file open for
  // reading, and with kPathFileAccessError when the file is read-only.
  virtual Opened<OutputFile> createForWriting(std::string_view dosPath) = 0;
  // The identity of the existing file dosPath leads to, found as
  // openForReading finds it; empty when it leads to none.
  virtual std::optional<FileIdentity> identify(std::string_view dosPath) = 0;
  // The same disk with relative DOS paths looked up from hostFolder (a
  // folder as the host names it, to which no DOS name rule applies) instead
  // of the current folder; null for a disk without host folders.
  virtual std::unique_ptr<FileSystem> fromFolder(const std::string& /*hostFolder*/) { return nullptr; }
  // Between these two calls a run may have the disk keep what it learnt of a
  // folder's names (to match one without regard to case) instead of reading
  // the folder again; outside a run nothing is kept, so a name made since is
  // always found. A disk that keeps nothing ignores them.
  virtual void runStarts() {}
  virtual void runEnds() {}
};

}  // namespace tolva
