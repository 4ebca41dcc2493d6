// The in-memory disk for tests: every operation logged, and a fault that can
// be injected on any one of them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/memory_file_system.h"

namespace tolva::testing {

class FakeFileSystem final : public MemoryFileSystem {
 public:
  // Operations so far, one line each: "open P", "read P", "readat P",
  // "version P", "close P", "create P", "write P", "commit P", "abandon P".
  std::vector<std::string> log;

  // When set, operation number failAt (counted from 1 over opens, reads of
  // either kind, versions, creates, writes and commits) fails with failWith.
  std::size_t failAt = 0;
  FailureCode failWith = FailureCode::kDeviceIoError;

  // Called before each open for reading, with its path; lets a test change
  // the disk between the passes.
  std::function<void(const std::string&)> beforeOpen;
  // Called before each create for writing, with its path; lets a test change
  // an open description before the batch program is written.
  std::function<void(const std::string&)> beforeCreate;

  Opened<InputFile> openForReading(std::string_view dosPath) override {
    if (beforeOpen) beforeOpen(std::string(dosPath));
    return MemoryFileSystem::openForReading(dosPath);
  }
  Opened<OutputFile> createForWriting(std::string_view dosPath) override {
    if (beforeCreate) beforeCreate(std::string(dosPath));
    return MemoryFileSystem::createForWriting(dosPath);
  }
  void note(std::string operation) override { log.push_back(std::move(operation)); }
  FailureCode failureOfNextOperation() override {
    ++operations_;
    return failAt != 0 && operations_ == failAt ? failWith : FailureCode::kNone;
  }

 private:
  std::size_t operations_ = 0;
};

}  // namespace tolva::testing
