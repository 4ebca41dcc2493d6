// Files by host path on a memory disk: the browser build's host files, and
// the host of any test that runs a tool in-process. The host's folders are
// the disk's directories and its files the disk's files, so that a program
// read by host path and a description found by DOS path are the same bytes.
// The working folder is the root: "menu.btm", "./menu.btm" and "/menu.btm"
// are one file. Names match exactly, as on a POSIX host; findEntry matches
// them as DOS does.
#pragma once

#include <string>

#include "platform/host_files.h"
#include "platform/memory_file_system.h"

namespace tolva {

class MemoryHostFiles final : public HostFiles {
 public:
  explicit MemoryHostFiles(MemoryFileSystem& disk) : disk_(disk) {}

  HostFileRead readStart(const std::string& path, std::size_t limit) override;
  Opened<InputFile> openForReading(const std::string& path) override;
  // Nothing on the disk is read-only: a file is always replaced.
  FailureCode writeWhole(const std::string& path, std::string_view bytes) override;
  // ... unless it is open for reading, as DOS refuses it.
  Opened<OutputFile> createForWriting(const std::string& path) override;
  // The disk's identity of the same file by DOS path, so that the two agree.
  std::optional<FileIdentity> identify(const std::string& path) override;
  HostEntry locate(const std::string& path) override;
  HostEntry findEntry(const std::string& folder, std::string_view name) override;

  // The disk's key of a host path: its names from the root joined by "/",
  // "." left out and ".." taken as a step up; "" for the root.
  static std::string keyOf(std::string_view path);

 private:
  HostEntry::Kind kindOf(const std::string& key) const;
  HostEntry entryOf(const std::string& key) const;
  // Why the file with this key cannot be read, or written; kNone when it can.
  FailureCode readRefusal(const std::string& key) const;
  FailureCode writeRefusal(const std::string& key) const;

  MemoryFileSystem& disk_;
};

}  // namespace tolva
