// A disk in memory: files and directories by DOS path, found as DOS finds
// them. It is the disk of the browser build and of the tests (which watch it
// and inject its faults through a wrapper of their own).
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/file_system.h"

namespace tolva {

class MemoryFileSystem final : public FileSystem {
 public:
  // Files and directories, keyed by path with "/" separators.
  std::map<std::string, std::string> files;
  std::set<std::string> directories;

  Opened<InputFile> openForReading(std::string_view dosPath) override;
  // A file open for reading cannot be created anew, as DOS refuses it.
  Opened<OutputFile> createForWriting(std::string_view dosPath) override;
  std::optional<FileIdentity> identify(std::string_view dosPath) override;

  // The file with exactly this key, opened or created as the two above do
  // but without the DOS name rules: for files named by host path.
  Opened<InputFile> openKey(const std::string& key);
  Opened<OutputFile> createKey(const std::string& key);

  // The identity of the file or directory with this key.
  static FileIdentity identityOf(const std::string& key);

  // Internal to the disk's input files, each noted while it is open.
  void inputOpened(const std::string& key) { openInputs_.insert(key); }
  void inputClosed(const std::string& key) { openInputs_.erase(openInputs_.find(key)); }

 private:
  // The key of an existing file for a DOS path, or the failure.
  FailureCode locate(std::string_view dosPath, std::string& key, bool mustExist);

  std::multiset<std::string> openInputs_;
};

}  // namespace tolva
