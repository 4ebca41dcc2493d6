// A disk in memory: files and directories by DOS path, found as DOS finds
// them. It is the disk of the browser build and of the tests (which watch it
// and inject its faults through a wrapper of their own).
#pragma once

#include <map>
#include <memory>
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
  // The same disk with relative DOS paths found below hostFolder, a
  // relative host path whose names are keys as they stand ("my menus/");
  // it must outlive none of the files it hands out and stay within this
  // disk's life.
  std::unique_ptr<FileSystem> fromFolder(const std::string& hostFolder) override;

  // The file with exactly this key, opened or created as the two above do
  // but without the DOS name rules: for files named by host path.
  Opened<InputFile> openKey(const std::string& key);
  Opened<OutputFile> createKey(const std::string& key);

  // The identity of the file or directory with this key.
  static FileIdentity identityOf(const std::string& key);
  // The version of a file that holds these bytes: its size and a digest of
  // them, so that any change of them is a new version.
  static FileVersion versionOf(const std::string& bytes);

  // Internal to the disk's input files, each noted while it is open.
  void inputOpened(const std::string& key) { openInputs_.insert(key); }
  void inputClosed(const std::string& key) { openInputs_.erase(openInputs_.find(key)); }

 private:
  friend class MemoryFolderView;

  // The key of an existing file for a DOS path, relative ones below the
  // folder with key base ("" for the current folder), or the failure.
  FailureCode locate(std::string_view base, std::string_view dosPath, std::string& key, bool mustExist);
  Opened<InputFile> openForReadingIn(std::string_view base, std::string_view dosPath);
  Opened<OutputFile> createForWritingIn(std::string_view base, std::string_view dosPath);
  std::optional<FileIdentity> identifyIn(std::string_view base, std::string_view dosPath);

  std::multiset<std::string> openInputs_;
};

}  // namespace tolva
