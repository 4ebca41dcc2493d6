// A fresh directory under the system's temporary directory, removed with
// everything in it when the test is done.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tolva::testing {

// The bytes of a file; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes a file below the directory (creating its parents); returns its path.
  std::filesystem::path write(std::string_view relative, std::string_view bytes) const;
  // The bytes of a file below the directory; empty when it does not exist.
  std::string read(std::string_view relative) const;
  bool exists(std::string_view relative) const;
  // Names of the entries of the directory (or of a folder below it), sorted.
  std::string listing(std::string_view relative = {}) const;

 private:
  std::filesystem::path path_;
};

}  // namespace tolva::testing
