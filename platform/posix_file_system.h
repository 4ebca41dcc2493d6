// The file system of a POSIX host, seen as DOS sees its disk.
#pragma once

#include <sys/types.h>

#include <utility>
#include <vector>

#include "platform/file_system.h"

namespace tolva {

class PosixFileSystem final : public FileSystem {
 public:
  Opened<InputFile> openForReading(std::string_view dosPath) override;
  Opened<OutputFile> createForWriting(std::string_view dosPath) override;

  // Called by an input file when it closes.
  void forget(dev_t device, ino_t inode);

 private:
  // The files open for reading, by device and inode, so that creating one of
  // them is refused however its name is spelt.
  std::vector<std::pair<dev_t, ino_t>> openInputs_;
};

}  // namespace tolva
