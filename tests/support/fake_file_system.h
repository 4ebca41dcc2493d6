// The in-memory disk for tests, behind the wrapper that logs its operations
// and injects its faults. files and directories are the disk's own.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/memory_file_system.h"
#include "tests/support/faulty_file_system.h"

namespace tolva::testing {

class FakeFileSystem final : public FaultyFileSystem {
 public:
  FakeFileSystem() : FaultyFileSystem(disk_) {}
  FakeFileSystem(const FakeFileSystem&) = delete;
  FakeFileSystem& operator=(const FakeFileSystem&) = delete;

  MemoryFileSystem& disk() { return disk_; }

 private:
  MemoryFileSystem disk_;  // bound before it is made, used only after

 public:
  std::map<std::string, std::string>& files = disk_.files;
  std::set<std::string>& directories = disk_.directories;
};

}  // namespace tolva::testing
