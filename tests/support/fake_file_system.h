// An in-memory disk for tests: files and directories by DOS path, every
// operation logged, and a fault that can be injected on any one of them.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace tolva::testing {

class FakeFileSystem final : public FileSystem {
 public:
  // Files and directories, keyed by path with "/" separators.
  std::map<std::string, std::string> files;
  std::set<std::string> directories;

  // Operations so far, one line each: "open P", "read P", "readat P",
  // "version P", "close P", "create P", "write P", "commit P", "abandon P".
  std::vector<std::string> log;

  // When set, operation number failAt (counted from 1 over opens, reads of
  // either kind, versions, creates, writes and commits) fails with failWith.
  std::size_t failAt = 0;
  FailureCode failWith = FailureCode::kDeviceIoError;

  // The most bytes one read hands over, and the most one output file takes
  // before the disk is full.
  std::size_t readChunk = 64 * 1024;
  std::size_t diskCapacity = static_cast<std::size_t>(-1);

  // Called before each open for reading, with its path; lets a test change
  // the disk between the passes.
  std::function<void(const std::string&)> beforeOpen;
  // Called before each create for writing, with its path; lets a test change
  // an open description before the batch program is written.
  std::function<void(const std::string&)> beforeCreate;

  Opened<InputFile> openForReading(std::string_view dosPath) override;
  Opened<OutputFile> createForWriting(std::string_view dosPath) override;
  // A file's identity is its key.
  std::optional<FileIdentity> identify(std::string_view dosPath) override;

  // Files open now, of either kind.
  int openCount() const { return openCount_; }

  // Internal to the fake's files.
  bool injectFault(FailureCode& out);
  void opened(int delta) { openCount_ += delta; }
  std::multiset<std::string> openInputs;

 private:
  // The key of an existing file for a DOS path, or the failure.
  FailureCode locate(std::string_view dosPath, std::string& key, bool mustExist);

  std::size_t operations_ = 0;
  int openCount_ = 0;
};

}  // namespace tolva::testing
