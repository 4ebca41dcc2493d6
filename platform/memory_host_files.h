// Files by host path on a memory disk: the browser build's host files, and
// the host of any test that runs a tool in-process. The host's folders are
// the disk's directories and its files the disk's files, so that a program
// read by host path and a description found by DOS path are the same bytes.
// Paths are POSIX paths; a relative one is taken from the working folder,
// which is the disk's current directory, and the host's root is the DOS
// root: with the working folder /work, "menu.btm", "/work/menu.btm" and the
// DOS path "menu.btm" are one file, and "/etc/x" is "\etc\x". Names
// match exactly, as on a POSIX host; findEntry matches them as DOS does.
#pragma once

#include <string>

#include "platform/host_files.h"
#include "platform/memory_file_system.h"

namespace tolva {

class MemoryHostFiles final : public HostFiles {
 public:
  // workingFolder is absolute and normalised: "/" or "/work", not "/work/".
  explicit MemoryHostFiles(MemoryFileSystem& disk, std::string workingFolder = "/")
      : disk_(disk), workingFolder_(std::move(workingFolder)) {}

  HostFileRead readStart(const std::string& path, std::size_t limit) override;
  Opened<InputFile> openForReading(const std::string& path) override;
  // Nothing on the disk is read-only: a file is always replaced.
  FailureCode writeWhole(const std::string& path, std::string_view bytes) override;
  // ... unless it is open for reading, as DOS refuses it.
  Opened<OutputFile> createForWriting(const std::string& path) override;
  // The disk's identity of the same file by DOS path, so that the two agree.
  std::optional<FileIdentity> identify(const std::string& path) override;
  // The disk's version of the file's bytes (MemoryFileSystem::versionOf).
  std::optional<FileVersion> versionOf(const std::string& path) override;
  HostEntry locate(const std::string& path) override;
  HostEntry findEntry(const std::string& folder, std::string_view name) override;
  std::vector<std::string> folderNames(const std::string& folder) override;

  // The disk's key of a host path ("." left out, ".." a step up): below
  // the working folder its names from there, "" for the working folder
  // itself, elsewhere the whole path from the root.
  std::string keyOf(std::string_view path) const;

 private:
  HostEntry::Kind kindOf(const std::string& key) const;
  HostEntry entryOf(const std::string& key) const;
  std::string hostPathOf(const std::string& key) const;
  // Why the file with this key cannot be read, or written; kNone when it can.
  FailureCode readRefusal(const std::string& key) const;
  FailureCode writeRefusal(const std::string& key) const;

  MemoryFileSystem& disk_;
  std::string workingFolder_;
};

}  // namespace tolva
