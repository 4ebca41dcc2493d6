// A disk in memory: files and directories by DOS path, found as DOS finds
// them. It is the disk of the browser build, and the base of the tests' fake,
// which watches every operation and can make any one of them fail.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/file_system.h"

namespace tolva {

class MemoryFileSystem : public FileSystem {
 public:
  // Files and directories, keyed by path with "/" separators.
  std::map<std::string, std::string> files;
  std::set<std::string> directories;

  // The most bytes one read hands over, and the most one output file takes
  // before the disk is full.
  std::size_t readChunk = 64 * 1024;
  std::size_t diskCapacity = static_cast<std::size_t>(-1);

  Opened<InputFile> openForReading(std::string_view dosPath) override;
  Opened<OutputFile> createForWriting(std::string_view dosPath) override;
  // A file's identity is its key.
  std::optional<FileIdentity> identify(std::string_view dosPath) override;

  // Files open now, of either kind.
  int openCount() const { return openCount_; }

  // Called with one line per operation: "open P" and "create P" (P as
  // given), and with the file's key "read P", "readat P", "version P",
  // "close P", "write P", "commit P", "abandon P".
  virtual void note(std::string /*operation*/) {}
  // Asked before each open, read of either kind, version, create, write and
  // commit goes ahead; a failure returned here is that operation's failure.
  // The disk itself never fails one.
  virtual FailureCode failureOfNextOperation() { return FailureCode::kNone; }

  // Internal to the disk's files.
  void opened(int delta) { openCount_ += delta; }
  std::multiset<std::string> openInputs;

 private:
  // The key of an existing file for a DOS path, or the failure.
  FailureCode locate(std::string_view dosPath, std::string& key, bool mustExist);

  int openCount_ = 0;
};

}  // namespace tolva
