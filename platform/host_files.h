// Whole files by host path, for tools beside the compiler that read a batch
// program or write a page as they are, without DOS name rules.
#pragma once

#include <string>
#include <string_view>

namespace tolva {

struct HostFileRead {
  bool ok = false;
  std::string bytes;
  std::string error;  // the system's reason when not ok
};

class HostFiles {
 public:
  virtual ~HostFiles() = default;
  virtual HostFileRead readWhole(const std::string& path) = 0;
  // Creates or replaces the file; returns the system's reason on a failure,
  // empty on success.
  virtual std::string writeWhole(const std::string& path, std::string_view bytes) = 0;
};

}  // namespace tolva
