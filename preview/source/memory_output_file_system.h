// A file system that reads through another one but keeps every file it is
// asked to create in memory, so that a compile run writes nothing to disk.
// It keeps at most a bound of each file's bytes, and counts the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "platform/file_system.h"

namespace tolva::preview {

// A file kept in memory: its first bytes, and its whole size.
struct MemoryFile {
  std::string bytes;  // at most the bound of the file system
  std::uint64_t size = 0;
};

class MemoryOutputFileSystem final : public FileSystem {
 public:
  // Each file created keeps at most bound bytes.
  MemoryOutputFileSystem(FileSystem& reads, std::size_t bound) : reads_(reads), bound_(bound) {}

  Opened<InputFile> openForReading(std::string_view dosPath) override;
  Opened<OutputFile> createForWriting(std::string_view dosPath) override;
  std::optional<FileIdentity> identify(std::string_view dosPath) override { return reads_.identify(dosPath); }

  // The committed files by the path they were created under.
  const std::map<std::string, MemoryFile>& created() const { return created_; }
  // The path of the last file opened for reading, as it was asked for.
  const std::string& lastRead() const { return lastRead_; }

  // Internal to the files this file system hands out.
  std::size_t bound() const { return bound_; }
  void committed(const std::string& path, MemoryFile file) { created_[path] = std::move(file); }
  void inputClosed(const std::string& path);

 private:
  FileSystem& reads_;
  std::size_t bound_;
  std::string lastRead_;
  std::map<std::string, MemoryFile> created_;
  std::multimap<std::string, int> openInputs_;  // lower-cased paths open for reading
};

}  // namespace tolva::preview
