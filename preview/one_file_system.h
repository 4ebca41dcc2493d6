// A file system that holds one file in memory, under one DOS name, for a
// compile run of a description that exists only in memory.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace tolva::preview {

class OneFileSystem final : public FileSystem {
 public:
  OneFileSystem(std::string dosPath, std::string bytes) : path_(std::move(dosPath)), bytes_(std::move(bytes)) {}

  // The file, for a path that names it without regard to case; any other
  // path is not found.
  Opened<InputFile> openForReading(std::string_view dosPath) override;
  // Refused: nothing is written here (a compile run writes to memory).
  Opened<OutputFile> createForWriting(std::string_view dosPath) override;
  // Files here have no identity a host could give them.
  std::optional<FileIdentity> identify(std::string_view) override { return std::nullopt; }

 private:
  std::string path_;
  std::string bytes_;
};

}  // namespace tolva::preview
