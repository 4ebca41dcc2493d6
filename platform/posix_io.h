// Writing on a POSIX file descriptor, and what a file's status says of it;
// for the POSIX host's own files.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace tolva {

// What writeAll returns for a write that took no byte at all.
inline constexpr int kWroteNothing = -1;

// Writes every byte to fd, going on after a partial write and after a
// signal. Returns 0 when all is written, else the errno of the write that
// failed, or kWroteNothing.
int writeAll(int fd, std::string_view bytes);

// How long the bytes of one key (ESC [ A) may take to arrive from a terminal.
inline constexpr int kKeySequenceWaitMs = 30;

// Whether input is waiting on fd, or arrives within timeoutMs.
bool inputWithin(int fd, int timeoutMs);

// The identity of the file that info describes: its device and inode.
inline FileIdentity identityOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// The version of the file that info describes: its size, device, inode and
// the times of its last modification and status change.
FileVersion versionOf(const struct stat& info);

// A regular file opened for reading, or why not.
struct OpenedFd {
  int fd = -1;  // -1 when failure is set
  struct stat info {};
  FailureCode failure = FailureCode::kNone;
};

// Opens path for reading if it is a regular file, refusing anything else
// (a folder, a pipe, a device) with kPathFileAccessError at once, never
// waiting for a writer.
OpenedFd openRegularFile(const std::string& path);

// A regular file open for reading on a descriptor, which it closes.
class PosixFdInputFile : public InputFile {
 public:
  // fd is open on the file that info describes.
  PosixFdInputFile(int fd, const struct stat& info) : fd_(fd), identity_(identityOf(info)) {}
  ~PosixFdInputFile() override;
  PosixFdInputFile(const PosixFdInputFile&) = delete;
  PosixFdInputFile& operator=(const PosixFdInputFile&) = delete;

  ReadResult read(std::span<char> buffer) override;
  ReadResult readAt(std::uint64_t offset, std::span<char> buffer) override;
  // The size, the device and inode, and the times of the last modification
  // and status change.
  VersionResult version() override;
  FileIdentity identity() const override { return identity_; }

 private:
  int fd_;
  FileIdentity identity_;
};

// directory and name joined with "/"; name alone for the directory "".
std::string joined(const std::string& directory, std::string_view name);

// The entry of directory ("" is the current one) that matches name without
// regard to case; the first in byte order when several do.
std::optional<std::string> findIgnoringCase(const std::string& directory, std::string_view name);

// findIgnoringCase for the many lookups of one run: each folder is read once,
// however many names are matched in it, and read again only when the caller
// says that a name found in it is gone.
class FolderNames {
 public:
  std::optional<std::string> findIgnoringCase(const std::string& directory, std::string_view name);
  // Drops what was read of directory, so that the next lookup reads it again.
  void forget(const std::string& directory) { folders_.erase(directory); }

 private:
  std::map<std::string, std::vector<std::string>> folders_;  // the names of each folder read, sorted
};

}  // namespace tolva
