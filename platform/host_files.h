// Whole files by host path, for tools beside the compiler that read a batch
// program or write a page as they are, without DOS name rules. Refusals come
// back as the failure codes every other file operation uses.
#pragma once

#include <string>
#include <string_view>

#include "platform/failure_code.h"

namespace tolva {

struct HostFileRead {
  std::string bytes;
  FailureCode failure = FailureCode::kNone;  // kNone when bytes holds the whole file
};

class HostFiles {
 public:
  virtual ~HostFiles() = default;
  virtual HostFileRead readWhole(const std::string& path) = 0;
  // Creates or replaces the file; kNone on success.
  virtual FailureCode writeWhole(const std::string& path, std::string_view bytes) = 0;
};

}  // namespace tolva
