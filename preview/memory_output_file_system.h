// A file system that reads through another one but keeps every file it is
// asked to create in memory, so that a compile run writes nothing to disk.
#pragma once

#include <map>
#include <string>

#include "platform/file_system.h"

namespace tolva::preview {

class MemoryOutputFileSystem final : public FileSystem {
 public:
  explicit MemoryOutputFileSystem(FileSystem& reads) : reads_(reads) {}

  Opened<InputFile> openForReading(std::string_view dosPath) override;
  Opened<OutputFile> createForWriting(std::string_view dosPath) override;

  // The committed files by the path they were created under.
  const std::map<std::string, std::string>& created() const { return created_; }

  // The path of the file opened for reading last: a compile run's description.
  const std::string& lastRead() const { return lastRead_; }

  // Internal to the files this file system hands out.
  void committed(const std::string& path, std::string bytes) { created_[path] = std::move(bytes); }
  void inputClosed(const std::string& path);

 private:
  FileSystem& reads_;
  std::map<std::string, std::string> created_;
  std::string lastRead_;
  std::multimap<std::string, int> openInputs_;  // lower-cased paths open for reading
};

}  // namespace tolva::preview
