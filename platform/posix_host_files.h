// HostFiles on a POSIX host, and whether standard output is a terminal.
#pragma once

#include "platform/host_files.h"

namespace tolva {

class PosixHostFiles final : public HostFiles {
 public:
  HostFileRead readWhole(const std::string& path) override;
  std::string writeWhole(const std::string& path, std::string_view bytes) override;
};

bool standardOutputIsTerminal();

}  // namespace tolva
